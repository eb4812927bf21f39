#pragma once
// Small helpers for the JSON bodies that the store's state tables keep as
// text: reading a stored body back, and reading members of an object where a
// missing member counts as null.

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/store/json_text.h"
#include "core/store/store_error.h"

namespace tovra::store {

// Parses a stored JSON text; an unreadable text is a WriteRefused carrying
// the JSON reader's message.
inline StoreResult<nlohmann::json> parse_stored_json(std::string_view text) {
  JsonParseResult parsed = parse_json_limited(text);
  if (!parsed.ok()) return std::unexpected(StoreError::write_refused(std::move(parsed.error)));
  return std::move(parsed.value);
}

// The member `key` of `object`, or null when it is absent or `object` is not
// an object.
inline const nlohmann::json& json_member(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json null_value;
  if (!object.is_object()) return null_value;
  auto it = object.find(key);
  return it == object.end() ? null_value : *it;
}

}  // namespace tovra::store
