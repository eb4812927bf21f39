#pragma once
// Canonical JSON text: compact, object members in byte order of their keys
// (nlohmann::json's default map), and every floating-point number written by
// one writer in its shortest round-trip form, so equal values give equal
// texts on every device.
//
// Number form: integral values
// below 1e16 as digits with ".0" (100.0), decimals as digits (0.001, 12.5),
// smaller than 1e-5 or from 1e16 up in exponent form without "+" or padding
// (1e21, 1.5e-7); negative zero as -0.0; non-finite as null.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tovra::store {

std::string canonical_number(double value);
// Compact dump with canonical numbers. Integers stay integers.
std::string canonical_json(const nlohmann::json& value);

// Parses untrusted JSON text with a nesting limit (default 128); nullopt-like
// failure is returned as the parser's message.
struct JsonParseResult {
  nlohmann::json value;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};
JsonParseResult parse_json_limited(std::string_view text, int max_depth = 128);

}  // namespace tovra::store
