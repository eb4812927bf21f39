#include "app/domain/format_money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/domain/compact_money.h"
#include "app/domain/domain_test_fixtures.h"
#include "app/domain/js_number.h"
#include "app/domain/native_value.h"

namespace tovra::app::domain {
namespace {

class FormatMoney : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::installCatalogue();
    setShopCurrency("TZS");
  }
  DomainCallsOverride calls;
};

TEST_F(FormatMoney, AmountDigitsByDecimals) {
  struct Case {
    std::int64_t decimals;
    double amount;
    const char* digits;
  };
  const Case cases[] = {
      {0, 1234.5, "1,235"},
      {0, -1234.5, "-1,234"},
      {0, 999.4, "999"},
      {0, -0.4, "-0"},
      {0, -0.0, "0"},
      {0, 1234567, "1,234,567"},
      {0, 123456, "123,456"},
      {2, 1234.5, "1,234.50"},
      {2, 0.005, "0.01"},
      {2, 1.005, "1.01"},
      {2, -0.001, "0.00"},
      {2, -0.005, "-0.01"},
      {2, -1234.567, "-1,234.57"},
      {2, 0, "0.00"},
      {3, 7, "7.000"},
      {3, 1234567.0005, "1,234,567.001"},
      {3, -0.0004, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatAmount(c.decimals, c.amount), c.digits) << c.decimals << " decimals of " << c.amount;
  }
}

TEST_F(FormatMoney, SymbolAndDecimalsComeFromTheCatalogue) {
  struct Case {
    std::optional<std::string> currency;
    double amount;
    const char* text;
  };
  const Case cases[] = {
      {std::nullopt, 1234.5, "TSh 1,235"},  // the shop currency
      {"TZS", -1234.5, "TSh -1,234"},
      {"USD", 1234.5, "$ 1,234.50"},
      {"KES", 1.005, "KSh 1.01"},
      {"KWD", 7, "KD 7.000"},
      {"ABC", 1234.5, "ABC 1,235"},  // unknown: the code as symbol, no decimals
      {"XYZ", 12.5, "X 13"},         // a currency without decimals shows none
      {"", 1234.5, " 1,235"},        // empty code: shop currency's digits after a space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatMoney(c.amount, c.currency), c.text) << c.currency.value_or("(shop)") << " " << c.amount;
  }
  setShopCurrency("USD");
  EXPECT_EQ(formatMoney(1234.5, std::string()), " 1,234.50");
  EXPECT_EQ(formatMoneyDigits(1234.5), "1,234.50");
  EXPECT_EQ(formatMoneyDigits(1234.5, std::string("KWD")), "1,234.500");
}

TEST_F(FormatMoney, AmountsThatAreNotFiniteGoToTheNativeFormatter) {
  std::optional<std::string> moneyCurrency;
  std::string digitsCurrency;
  calls->domainFormatMoney = [&](double amount, const std::optional<std::string>& currency) {
    moneyCurrency = currency;
    return std::isnan(amount) ? std::string("native NaN") : std::string("native inf");
  };
  calls->domainFormatMoneyDigits = [&](double, const std::string& currency) {
    digitsCurrency = currency;
    return std::string("native digits");
  };
  EXPECT_EQ(formatMoney(std::numeric_limits<double>::quiet_NaN(), std::string("USD")), "native NaN");
  EXPECT_EQ(moneyCurrency, "USD");
  EXPECT_EQ(formatMoney(std::numeric_limits<double>::infinity()), "native inf");
  EXPECT_EQ(moneyCurrency, "TZS");
  EXPECT_EQ(formatMoney(-std::numeric_limits<double>::infinity(), std::string()), " native digits");
  EXPECT_EQ(digitsCurrency, "TZS");
}

TEST_F(FormatMoney, ShopCurrencyIsTrimmedAndNeverEmpty) {
  setShopCurrency("  KES \t");
  EXPECT_EQ(shopCurrency(), "KES");
  setShopCurrency("   ");
  EXPECT_EQ(shopCurrency(), "TZS");
  setShopCurrency("");
  EXPECT_EQ(shopCurrency(), "TZS");
}

TEST_F(FormatMoney, GroupingOfDigitsAndIntegers) {
  EXPECT_EQ(groupDigits(""), "");
  EXPECT_EQ(groupDigits("123"), "123");
  EXPECT_EQ(groupDigits("1234"), "1,234");
  EXPECT_EQ(groupDigits("1234567"), "1,234,567");
  EXPECT_EQ(jsToLocaleString(-1234567), "-1,234,567");
  EXPECT_EQ(jsToLocaleString(0), "0");
  EXPECT_EQ(jsToLocaleString(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST_F(FormatMoney, HugeAmountsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(groupThousands(1e300), "9,223,372,036,854,775,807");
  EXPECT_EQ(groupThousands(-1e300), "-9,223,372,036,854,775,808");
}

TEST_F(FormatMoney, NativeNumberCallsGetTheirArguments) {
  std::optional<std::string> compactCurrency = "unset";
  calls->domainCompactMoney = [&](double amount, const std::optional<std::string>& currency) {
    compactCurrency = currency;
    return std::to_string(static_cast<int>(amount)) + "K";
  };
  calls->domainJsToNumber = [](const std::string& kind, const std::optional<double>& number,
                               double fallback) {
    EXPECT_EQ(kind, "number");
    EXPECT_EQ(fallback, 0.0);
    return number.value_or(-1);
  };
  calls->domainJsRound = [](double x) { return static_cast<std::int64_t>(std::floor(x + 0.5)); };
  EXPECT_EQ(compactMoney(12), "12K");
  EXPECT_EQ(compactCurrency, std::nullopt);  // absent stays absent
  compactMoney(12, std::string("KES"));
  EXPECT_EQ(compactCurrency, "KES");
  EXPECT_EQ(jsToNumber(2.5), 2.5);
  EXPECT_EQ(jsRound(-2.5), -2);
}

TEST(NativeJsValue, NumbersAndTextsKeepTheirKindEverythingElseIsNull) {
  EXPECT_EQ(nativeJsValue(3), (DomainJsValue{"number", 3.0, std::nullopt}));
  EXPECT_EQ(nativeJsValue(2.5), (DomainJsValue{"number", 2.5, std::nullopt}));
  EXPECT_EQ(nativeJsValue(std::string("2")), (DomainJsValue{"string", std::nullopt, "2"}));
  EXPECT_EQ(nativeJsValue(true), native::jsNull());
  EXPECT_EQ(nativeJsValue(std::nullopt), native::jsNull());
  EXPECT_EQ(nativeJsValue(QVariant(QStringList{"a"})), native::jsNull());
  EXPECT_EQ(nativeJsValue(LooseValue{std::string("1.5")}).kind, "string");
  EXPECT_EQ(native::jsNull().kind, "null");
}

}  // namespace
}  // namespace tovra::app::domain
