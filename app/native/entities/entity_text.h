#pragma once
// The text form of record values: texts without quotes, null as null,
// booleans as true/false, integers in decimal, reals in their shortest
// round-trip form with at least one digit after the point (5.0).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::app::native {

void appendEntityText(std::string& out, std::string_view text);
void appendEntityText(std::string& out, std::int64_t value);
void appendEntityText(std::string& out, double value);
void appendEntityText(std::string& out, bool value);
inline void appendEntityText(std::string& out, const std::string& text) {
  appendEntityText(out, std::string_view(text));
}
inline void appendEntityText(std::string& out, const char* text) {
  appendEntityText(out, std::string_view(text));
}
inline void appendEntityText(std::string& out, int value) {
  appendEntityText(out, static_cast<std::int64_t>(value));
}

template <class T>
void appendEntityText(std::string& out, const std::optional<T>& value) {
  if (value) {
    appendEntityText(out, *value);
  } else {
    out += "null";
  }
}

// A real in the record text form: 5.0, 0.1, -2.5, 1e+21, NaN, Infinity.
std::string realText(double value);

}  // namespace tovra::app::native
