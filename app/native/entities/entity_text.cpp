#include "app/native/entities/entity_text.h"

#include <fmt/format.h>

#include <cmath>

namespace tovra::app::native {

std::string realText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string text = fmt::format("{}", value);
  const auto exponent = text.find('e');
  if (exponent == std::string::npos) {
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // fmt pads the exponent to two digits (1e-07); the record text does not.
  std::string mantissa = text.substr(0, exponent);
  std::string power = text.substr(exponent + 1);
  std::string sign;
  if (!power.empty() && (power[0] == '-' || power[0] == '+')) {
    sign = power.substr(0, 1);
    power.erase(0, 1);
  }
  while (power.size() > 1 && power[0] == '0') power.erase(0, 1);
  return mantissa + "e" + sign + power;
}

void appendEntityText(std::string& out, std::string_view text) { out += text; }
void appendEntityText(std::string& out, std::int64_t value) { out += fmt::format("{}", value); }
void appendEntityText(std::string& out, double value) { out += realText(value); }
void appendEntityText(std::string& out, bool value) { out += value ? "true" : "false"; }

}  // namespace tovra::app::native
