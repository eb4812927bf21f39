#pragma once
// Numbers by the script-number rules of the native core, so that texts and
// roundings agree with the documents the core writes.

#include <cstdint>
#include <string>

namespace tovra::app::domain {

// floor(x + 0.5); 0 for not-a-number, saturating outside the 64-bit range.
std::int64_t jsRound(double x);
// "NaN", "Infinity", "12", "0.5", "1e+21" as a script engine writes them.
std::string jsNumberToString(double x);
// The number, or 0 when it is not finite.
double jsToNumber(double x);

}  // namespace tovra::app::domain
