// The loosely typed value of the domain records (DomainJsValue) as the app
// makes and reads it, and the JSON number text that several calls take.
#pragma once

#include <QJsonValue>
#include <QVariant>
#include <string>
#include <variant>

#include "bridge/generated/records.h"

namespace tovra::app::native {

using bridge::DomainJsValue;

// kind "number" with the value; kind "string" with the text.
DomainJsValue jsNumber(double value);
DomainJsValue jsText(std::string text);
// The one "null" value: no number, no text.
const DomainJsValue& jsNull();

// Any value: a number (integer or float) becomes kind "number", a text kind
// "string", anything else (booleans, lists, maps, an invalid or null
// variant) the "null" kind.
DomainJsValue jsValueOf(const QVariant& value);
DomainJsValue jsValueOf(const QJsonValue& value);

// A returned value read back: the number of a "number" value, the text of a
// "string" value, nothing for any other kind (also when the kind's own field
// is missing).
using JsScalar = std::variant<std::monostate, double, std::string>;
JsScalar readJsValue(const DomainJsValue& value);

// The JSON text of an amount as the app writes it: shortest round-trip
// digits, a whole amount keeping its decimal point and one trailing zero
// ("2.0", "12.5", "-0.0"), the exponent form from 1e21 up and below 1e-6
// ("1e+21", "1.5e-7"). JSON has no form for NaN or an infinity; they are
// written as "null".
std::string jsonNumberText(double value);

}  // namespace tovra::app::native
