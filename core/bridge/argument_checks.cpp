#include "core/bridge/argument_checks.h"

#include <utility>

#include "core/store/json_text.h"
#include "core/store/text.h"

namespace tovra::bridge {

// Row texts also come from tills and peers: parsed with the nesting limit.
Result<nlohmann::json> parse_json_text(const std::string& text) {
  store::JsonParseResult parsed = store::parse_json_limited(text);
  if (!parsed.ok()) return std::unexpected(Error(parsed.error));
  return std::move(parsed.value);
}

Result<nlohmann::json> parse_row_json(const std::string& text) {
  auto value = parse_json_text(text);
  if (!value) return value;
  if (!value->is_object()) return std::unexpected(Error("a row must be a JSON object"));
  return value;
}

Result<std::vector<nlohmann::json>> parse_rows_json(const std::string& text) {
  auto value = parse_json_text(text);
  if (!value) return std::unexpected(value.error());
  if (!value->is_array()) return std::unexpected(Error("rows must be a JSON array"));
  std::vector<nlohmann::json> rows;
  rows.reserve(value->size());
  for (nlohmann::json& row : *value) {
    if (!row.is_object()) return std::unexpected(Error("a row must be a JSON object"));
    rows.push_back(std::move(row));
  }
  return rows;
}

store::ActivityContext activity_context_from(std::optional<std::string> user_id,
                                             std::optional<std::string> user_name,
                                             std::optional<std::string> device_id,
                                             std::optional<std::string> device_name,
                                             std::optional<std::string> terminal_name) {
  auto present = [](std::optional<std::string>& text) -> std::optional<std::string> {
    if (!text || store::is_blank(*text)) return std::nullopt;
    return std::move(text);
  };
  return store::ActivityContext{present(user_id), present(user_name), present(device_id),
                                present(device_name), present(terminal_name)};
}

}  // namespace tovra::bridge
