#pragma once
// nativeJsValue: any app value as the loosely typed script value
// (DomainJsValue) that several native functions take. A number gives kind
// "number", a text kind "string", anything else (none, a boolean, a list, a
// map) the one value of kind "null".

#include <QJsonValue>
#include <QVariant>
#include <concepts>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/native/records/js_value.h"

namespace tovra::app::domain {

using native::DomainJsValue;

template <class T>
requires std::is_arithmetic_v<T> &&(!std::same_as<T, bool>)DomainJsValue nativeJsValue(T number) {
  return native::jsNumber(static_cast<double>(number));
}
inline DomainJsValue nativeJsValue(bool) { return native::jsNull(); }
inline DomainJsValue nativeJsValue(std::nullopt_t) { return native::jsNull(); }
inline DomainJsValue nativeJsValue(std::monostate) { return native::jsNull(); }
inline DomainJsValue nativeJsValue(const std::string& text) { return native::jsText(text); }
inline DomainJsValue nativeJsValue(std::string_view text) { return native::jsText(std::string(text)); }
inline DomainJsValue nativeJsValue(const char* text) { return native::jsText(text); }
inline DomainJsValue nativeJsValue(const QVariant& value) { return native::jsValueOf(value); }
inline DomainJsValue nativeJsValue(const QJsonValue& value) { return native::jsValueOf(value); }
DomainJsValue nativeJsValue(const nlohmann::json& value);

// A value that is a number or a text (or neither), as records of other
// subsystems carry loosely typed quantities.
using LooseValue = std::variant<std::monostate, double, std::string>;
DomainJsValue nativeJsValue(const LooseValue& value);

template <class T>
DomainJsValue nativeJsValue(const std::optional<T>& value) {
  return value ? nativeJsValue(*value) : native::jsNull();
}

}  // namespace tovra::app::domain
