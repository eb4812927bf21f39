#include "app/domain/country_profile.h"

#include <gtest/gtest.h>

#include "app/domain/domain_test_fixtures.h"
#include "app/domain/settings_normalize.h"
#include "app/native/bridge/bridge_errors.h"
#include "app/native/entities/entity_codec.h"

namespace tovra::app::domain {
namespace {

using nlohmann::json;

class CountryProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::installCatalogue(); }
  DomainCallsOverride calls;
};

json tanzania() { return json::parse(testing::kCatalogueJson)["countries"][1]; }

TEST_F(CountryProfileTest, ReadsEveryFieldOfACountry) {
  const CountryProfile p = CountryProfile::_fromJson(tanzania());
  EXPECT_EQ(p.code, "TZ");
  EXPECT_EQ(p.callingCode, "255");
  EXPECT_EQ(p.nationalDigits, 9);
  EXPECT_EQ(p.mobilePrefixes, (std::vector<std::string>{"6", "7"}));
  ASSERT_TRUE(p.tax);
  EXPECT_EQ(*p.tax, (CountryTaxDefault{"VAT", 18, false}));
  EXPECT_EQ(p.vatNumberLabel, "VRN");
  EXPECT_FALSE(p.isOther());
  const CountryCatalogue& catalogue = CountryCatalogue::instance();
  EXPECT_EQ(catalogue.country(std::string("KE")).vatReturnDueDay, 20);  // 20.9 truncated
  EXPECT_FALSE(catalogue.country(std::string("OTHER")).tax);            // a tax that is not an object
  EXPECT_TRUE(catalogue.country(std::string("OTHER")).isOther());
}

TEST_F(CountryProfileTest, RequiredKeysMissingNullOrOfAnotherTypeFail) {
  struct Case {
    const char* key;
    json value;  // null json with `remove` means the key is removed
    bool remove;
  };
  const Case cases[] = {
      {"code", nullptr, true},
      {"name", nullptr, false},
      {"currency", 5, false},
      {"nationalDigits", "9", false},
      {"mobilePrefixes", json::array({"6", 7}), false},
      {"taxIdLabel", nullptr, true},
      {"vatNumberLabel", 1, false},
      {"timezone", true, false},
      {"mobileMoneyNetworks", "M-Pesa", false},
  };
  for (const auto& c : cases) {
    json country = tanzania();
    if (c.remove) {
      country.erase(c.key);
    } else {
      country[c.key] = c.value;
    }
    EXPECT_THROW(CountryProfile::_fromJson(country), native::DecodingError) << c.key;
  }
  json tax = tanzania();
  tax["tax"].erase("ratePercent");
  EXPECT_THROW(CountryProfile::_fromJson(tax), native::DecodingError);
  json noVat = tanzania();
  noVat.erase("vatNumberLabel");
  EXPECT_EQ(CountryProfile::_fromJson(noVat).vatNumberLabel, std::nullopt);
}

TEST_F(CountryProfileTest, RegionFromSettingsAndPayload) {
  struct Case {
    const char* payload;
    const char* country;
    const char* callingCode;
  };
  const Case cases[] = {
      {"", "TZ", "255"},
      {"   ", "TZ", "255"},
      {"not json", "TZ", "255"},
      {"[1, 2]", "TZ", "255"},
      {R"({"currency": "KES"})", "TZ", "255"},            // no region
      {R"({"region": "KE"})", "TZ", "255"},               // region not an object
      {R"({"region": {"country": "KE"}})", "KE", "254"},  // the country's own code
      {R"({"region": {"country": "TZ", "phoneCallingCode": "+1"}})", "TZ", "+1"},
      {R"({"region": {"country": "ZZ"}})", "KE", "254"},  // unlisted: first country
      {R"({"region": {}})", "KE", "254"},                 // no country: first country
      {R"({"region": {"country": null, "phoneCallingCode": 44}})", "KE", "254"},
  };
  for (const auto& c : cases) {
    const ShopRegion region = ShopRegion::fromPayload(std::string(c.payload));
    EXPECT_EQ(region.country.code, c.country) << c.payload;
    EXPECT_EQ(region.phoneCallingCode, c.callingCode) << c.payload;
  }
  EXPECT_EQ(ShopRegion::fromPayload(std::nullopt).country.code, "TZ");
  // A payload nested past the parse limit is unreadable, not a crash.
  const std::string deep = R"({"region": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_EQ(ShopRegion::fromPayload(deep).country.code, "TZ");
  EXPECT_EQ(ShopRegion::fromSettings(std::nullopt).country.code, "TZ");
  // A country code of another type is a broken settings document, not a fallback.
  EXPECT_THROW(ShopRegion::fromPayload(std::string(R"({"region": {"country": 7}})")), native::DecodingError);
}

TEST_F(CountryProfileTest, LabelsOfTheShopCountry) {
  setShopRegion(ShopRegion::fromPayload(std::string(R"({"region": {"country": "KE"}})")));
  EXPECT_EQ(shopTaxIdLabel(), "KRA PIN");
  EXPECT_EQ(shopVatNumberLabel(), "VAT No.");
  EXPECT_TRUE(isTaxIdLabel("TIN"));
  EXPECT_TRUE(isTaxIdLabel("KRA PIN"));
  EXPECT_FALSE(isTaxIdLabel("VRN"));
  EXPECT_TRUE(isVatNumberLabel("VRN"));
  EXPECT_TRUE(isVatNumberLabel("VAT No."));
  EXPECT_FALSE(isVatNumberLabel("TIN"));

  setShopRegion(ShopRegion::fromSettings(std::nullopt));
  EXPECT_EQ(shopCountry().code, "TZ");
  EXPECT_EQ(shopVatNumberLabel(), "VRN");
}

TEST_F(CountryProfileTest, WhatsAppNumberKeepsDigitsOfTheNormalisedPhone) {
  setShopRegion(
      ShopRegion::fromPayload(std::string(R"({"region": {"country": "TZ", "phoneCallingCode": "255"}})")));
  std::string seenCode;
  uint8_t seenDigits = 0;
  calls->domainNormalizePhone = [&](const std::string& phone, const std::string& code,
                                    uint8_t digits) -> std::optional<std::string> {
    seenCode = code;
    seenDigits = digits;
    if (phone == "0712 345 678") return std::string("+255 712 345 678");
    return std::nullopt;
  };
  EXPECT_EQ(whatsAppNumber("0712 345 678"), "255712345678");
  EXPECT_EQ(seenCode, "255");
  EXPECT_EQ(seenDigits, 9);
  EXPECT_EQ(whatsAppNumber("+1 (555) 010-99"), "155501099");  // not normalised: digits only
}

TEST_F(CountryProfileTest, CurrencySymbolFallsBackToTheCode) {
  EXPECT_EQ(currencySymbol("KES"), "KSh");
  EXPECT_EQ(currencySymbol("ABC"), "ABC");
}

TEST_F(CountryProfileTest, CatalogueWithoutBothListsFailsToLoad) {
  EXPECT_THROW(CountryCatalogue::fromJsonText(R"({"countries": []})"), native::DecodingError);
  EXPECT_THROW(CountryCatalogue::fromJsonText("[]"), native::DecodingError);
  EXPECT_THROW(CountryCatalogue::fromJsonText(R"({"countries": [{"code": "TZ"}], "currencies": []})"),
               native::DecodingError);
  const auto empty = CountryCatalogue::fromJsonText(R"({"countries": [], "currencies": []})");
  EXPECT_EQ(empty.currency("TZS"), nullptr);
  EXPECT_THROW(empty.country(std::string("TZ")), native::DecodingError);
}

TEST_F(CountryProfileTest, SettingsAdaptersSendJsonTextAndReadAnObjectBack) {
  std::string mergedSettings, mergedPatch;
  calls->domainMergeTovraSettingsPatch = [&](const std::string& settings, const std::string& patch) {
    mergedSettings = settings;
    mergedPatch = patch;
    return std::string(R"({"currency":"KES","merged":true})");
  };
  const json merged = mergeTovraSettingsPatch(json{{"currency", "TZS"}}, json{{"currency", "KES"}});
  EXPECT_EQ(mergedSettings, R"({"currency":"TZS"})");
  EXPECT_EQ(mergedPatch, R"({"currency":"KES"})");
  EXPECT_EQ(merged["merged"], true);

  calls->domainNormalizeTovraSettings = [](const std::string&) -> std::string {
    throw native::BridgeException("settings are broken");
  };
  EXPECT_THROW(normalizeTovraSettings(json::object()), native::BridgeException);

  calls->domainCountrySettingsPatch = [](const std::string& code) {
    return code == "KE" ? "[]" : "{\"a\":1}";
  };
  EXPECT_EQ(countrySettingsPatch("TZ")["a"], 1);
  EXPECT_THROW(countrySettingsPatch("KE"), native::DecodingError);
}

}  // namespace
}  // namespace tovra::app::domain
