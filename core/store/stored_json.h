#pragma once
// Small helpers for the JSON bodies that the store's state tables keep as
// text: reading a stored body back, and reading members of an object where a
// missing member counts as null.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/json_text.h"
#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

// Parses a stored JSON text; an unreadable text is a WriteRefused carrying
// the JSON reader's message.
inline StoreResult<nlohmann::json> parse_stored_json(std::string_view text) {
  JsonParseResult parsed = parse_json_limited(text);
  if (!parsed.ok()) return std::unexpected(StoreError::write_refused(std::move(parsed.error)));
  return std::move(parsed.value);
}

// The JSON body in the first column of the first row that `sql` answers with
// `values` bound; none when there is no row. A NULL or non-text body reads as
// "" and so is refused as unreadable.
inline StoreResult<std::optional<nlohmann::json>> query_stored_json(Connection& connection, std::string_view sql,
                                                                   std::initializer_list<SqlValue> values) {
  auto body = connection.query_value(sql, values);
  if (!body) return std::unexpected(StoreError(std::move(body).error()));
  if (!*body) return std::optional<nlohmann::json>();
  const auto* text = std::get_if<std::string>(&**body);
  auto parsed = parse_stored_json(text ? *text : std::string());
  if (!parsed) return std::unexpected(std::move(parsed).error());
  return std::optional<nlohmann::json>(std::move(*parsed));
}

// The JSON bodies in the first column of every row that `sql` answers with
// `values` bound, in the query's order; the first unreadable body fails.
inline StoreResult<std::vector<nlohmann::json>> query_stored_json_list(Connection& connection, std::string_view sql,
                                                                       std::initializer_list<SqlValue> values) {
  auto texts = connection.query_texts(sql, values);
  if (!texts) return std::unexpected(StoreError(std::move(texts).error()));
  std::vector<nlohmann::json> bodies;
  bodies.reserve(texts->size());
  for (const std::string& text : *texts) {
    auto parsed = parse_stored_json(text);
    if (!parsed) return std::unexpected(std::move(parsed).error());
    bodies.push_back(std::move(*parsed));
  }
  return bodies;
}

// The member `key` of `object`, or null when it is absent or `object` is not
// an object.
inline const nlohmann::json& json_member(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json null_value;
  if (!object.is_object()) return null_value;
  auto it = object.find(key);
  return it == object.end() ? null_value : *it;
}

// The member `key` of `object` when it is a text, else none (also when
// `object` is not an object).
inline const std::string* json_text_member(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json& member = json_member(object, key);
  return member.is_string() ? &member.get_ref<const std::string&>() : nullptr;
}

// A copy of the member `key` of `object` when it is a text, else none.
inline std::optional<std::string> json_text_value(const nlohmann::json& object, std::string_view key) {
  const std::string* text = json_text_member(object, key);
  if (text == nullptr) return std::nullopt;
  return *text;
}

// The value when it is an integer that fits 64 bits signed (not a
// floating-point number), else none.
inline std::optional<std::int64_t> json_integer(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// json_integer of the member `key` of `object`.
inline std::optional<std::int64_t> json_integer_member(const nlohmann::json& object, std::string_view key) {
  return json_integer(json_member(object, key));
}

// True when the value is a text equal to `text` byte for byte.
inline bool json_text_is(const nlohmann::json& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

}  // namespace tovra::store
