#pragma once
// A description of every entity class: its table, codec name and columns
// with their reading rules, and row-level operations that need no knowledge
// of the class. Tests and diagnostics walk it to check all classes alike.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovra::app::native {

enum class ColumnRule { Text, Int, Real, Bool };

struct EntityColumn {
  std::string_view column;  // snake_case key of the stored row
  std::string_view field;   // lowerCamelCase record field
  ColumnRule rule;
  bool optional;                                // null allowed (text?, int?, real?, bool?)
  bool jsonText;                                // a text that holds JSON, kept unparsed
  std::optional<std::string_view> defaultJson;  // taken for a missing key or null
};

struct EntityClassInfo {
  std::string_view className;
  std::string_view table;
  std::string_view codecName;
  std::span<const EntityColumn> columns;
  // toJson of fromJson of `row` (throws DecodingError as fromJson does).
  nlohmann::ordered_json (*reencode)(const nlohmann::json& row);
  // Whether fromJson of toJson of the decoded record equals the record.
  bool (*roundTripsEqual)(const nlohmann::json& row);
  // The text form of the decoded record.
  std::string (*describe)(const nlohmann::json& row);
};

// Every entity class, in the descriptor order of bridge/tables.def.
std::span<const EntityClassInfo> entityCatalogue();

}  // namespace tovra::app::native
