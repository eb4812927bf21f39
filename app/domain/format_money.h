#pragma once
// Money and number texts as the app shows them. Amounts are formatted here,
// with the currency's decimals from the country catalogue, half-up rounding
// (nudged by a millionth so that 1.005 shows 1.01) and commas between
// thousands; only amounts that are not finite are handed to the native core.
// An absent currency code means the shop currency.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::app::domain {

// The process-wide shop currency: the code trimmed of surrounding white
// space, or "TZS" when nothing is left. "TZS" until the settings are read.
void setShopCurrency(std::string_view code);
const std::string& shopCurrency();

// Symbol, one space, digits ("TSh 1,235", "$ 1,234.50"). A code the
// catalogue does not know is printed as its own symbol with no decimals.
std::string formatMoney(double amount, const std::optional<std::string>& currency = std::nullopt);
// The digits of formatMoney without the symbol.
std::string formatMoneyDigits(double amount, const std::optional<std::string>& currency = std::nullopt);
// The integer with grouped digits: -1234567 gives "-1,234,567".
std::string jsToLocaleString(std::int64_t n);

// The digits of a finite amount with the given number of decimals.
std::string formatAmount(std::int64_t decimals, double x);
// A finite amount rounded half up to a whole number with grouped digits;
// any amount from -0.5 up to (not including) 0 prints "-0".
std::string groupThousands(double x);
// Commas between thousands of a text of decimal digits ("1234567" gives
// "1,234,567"); a text of three characters or fewer is returned unchanged.
std::string groupDigits(std::string_view digits);

}  // namespace tovra::app::domain
