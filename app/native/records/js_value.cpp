#include "app/native/records/js_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tovra::app::native {

DomainJsValue jsNumber(double value) { return DomainJsValue{"number", value, std::nullopt}; }

DomainJsValue jsText(std::string text) { return DomainJsValue{"string", std::nullopt, std::move(text)}; }

const DomainJsValue& jsNull() {
  static const DomainJsValue null{"null", std::nullopt, std::nullopt};
  return null;
}

DomainJsValue jsValueOf(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return jsNumber(value.toDouble());
    case QMetaType::QString:
      return jsText(value.toString().toStdString());
    default:
      return jsNull();
  }
}

DomainJsValue jsValueOf(const QJsonValue& value) {
  if (value.isDouble()) return jsNumber(value.toDouble());
  if (value.isString()) return jsText(value.toString().toStdString());
  return jsNull();
}

JsScalar readJsValue(const DomainJsValue& value) {
  if (value.kind == "number" && value.number) return *value.number;
  if (value.kind == "string" && value.text) return *value.text;
  return std::monostate{};
}

std::string jsonNumberText(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  // Shortest round-trip digits in scientific form, e.g. "1.25e+01".
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
  std::string sci(buffer, end);
  size_t e = sci.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point in digits

  std::string out = value < 0 ? "-" : "";
  if (k <= n && n <= 21) {
    out += digits + std::string(n - k, '0') + ".0";
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out += "0." + std::string(-n, '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

}  // namespace tovra::app::native
