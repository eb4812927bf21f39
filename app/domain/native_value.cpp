#include "app/domain/native_value.h"

#include <nlohmann/json.hpp>

namespace tovra::app::domain {

DomainJsValue nativeJsValue(const nlohmann::json& value) {
  if (value.is_number()) return native::jsNumber(value.get<double>());
  if (value.is_string()) return native::jsText(value.get<std::string>());
  return native::jsNull();
}

DomainJsValue nativeJsValue(const LooseValue& value) {
  if (const double* number = std::get_if<double>(&value)) return native::jsNumber(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return native::jsText(*text);
  return native::jsNull();
}

}  // namespace tovra::app::domain
