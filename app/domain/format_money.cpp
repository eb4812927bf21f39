#include "app/domain/format_money.h"

#include <cmath>
#include <limits>

#include "app/domain/country_profile.h"
#include "app/domain/domain_calls.h"

namespace tovra::app::domain {
namespace {

std::string& shopCurrencyValue() {
  static std::string code = "TZS";
  return code;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// floor of a finite value as a 64-bit integer, saturating at the ends.
std::int64_t floorToInt64(double v) {
  const double f = std::floor(v);
  if (f >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (f <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

std::uint64_t magnitude(std::int64_t n) {
  return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// The decimals the amount is shown with. Fewer than 0 is taken as 0 and more
// than 15 as 15: beyond that a 64-bit scale cannot hold the digits.
std::int64_t shownDecimals(std::int64_t decimals) {
  if (decimals < 0) return 0;
  if (decimals > 15) return 15;
  return decimals;
}

std::int64_t decimalsOf(const std::string& code) {
  const CurrencyInfo* currency = CountryCatalogue::instance().currency(code);
  return currency != nullptr && currency->displayDecimals ? *currency->displayDecimals : 0;
}

}  // namespace

void setShopCurrency(std::string_view code) {
  size_t begin = 0;
  size_t end = code.size();
  while (begin < end && isSpace(code[begin])) ++begin;
  while (end > begin && isSpace(code[end - 1])) --end;
  shopCurrencyValue() = begin == end ? std::string("TZS") : std::string(code.substr(begin, end - begin));
}

const std::string& shopCurrency() { return shopCurrencyValue(); }

std::string groupDigits(std::string_view digits) {
  if (digits.size() <= 3) return std::string(digits);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string groupThousands(double x) {
  const std::int64_t a = floorToInt64(0.5 + x);
  const bool negative = a < 0 || (a == 0 && x < 0);
  return (negative ? "-" : "") + groupDigits(std::to_string(magnitude(a)));
}

std::string formatAmount(std::int64_t decimals, double x) {
  decimals = shownDecimals(decimals);
  if (decimals == 0) return groupThousands(x);
  std::int64_t scale = 1;
  for (std::int64_t i = 0; i < decimals; ++i) scale *= 10;
  const double v = x * static_cast<double>(scale);
  const double bias = v == 0 ? 0.0 : (v < 0 ? -0.000001 : 0.000001);
  const double r = static_cast<double>(floorToInt64(v + bias + 0.5)) / static_cast<double>(scale) + 0.0;
  const double scaled = std::round(std::fabs(r) * static_cast<double>(scale));
  const std::uint64_t d = scaled >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                                           : static_cast<std::uint64_t>(scaled);
  const auto uscale = static_cast<std::uint64_t>(scale);
  const std::uint64_t whole = d / uscale;
  std::string fraction = std::to_string(d % uscale);
  if (fraction.size() < static_cast<size_t>(decimals)) {
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  }
  const bool negative = d > 0 && r < 0;
  return (negative ? "-" : "") + groupDigits(std::to_string(whole)) + "." + fraction;
}

std::string formatMoneyDigits(double amount, const std::optional<std::string>& currency) {
  const std::string code = currency ? *currency : shopCurrency();
  if (!std::isfinite(amount)) return domainCalls().domainFormatMoneyDigits(amount, code);
  return formatAmount(decimalsOf(code), amount);
}

std::string formatMoney(double amount, const std::optional<std::string>& currency) {
  const std::string code = currency ? *currency : shopCurrency();
  if (code.empty()) return " " + formatMoneyDigits(amount, std::nullopt);
  if (!std::isfinite(amount)) return domainCalls().domainFormatMoney(amount, code);
  const CurrencyInfo* info = CountryCatalogue::instance().currency(code);
  const std::string& symbol = info != nullptr ? info->symbol : code;
  const std::int64_t decimals = info != nullptr && info->displayDecimals ? *info->displayDecimals : 0;
  return symbol + " " + formatAmount(decimals, amount);
}

std::string jsToLocaleString(std::int64_t n) {
  return (n < 0 ? "-" : "") + groupDigits(std::to_string(magnitude(n)));
}

}  // namespace tovra::app::domain
