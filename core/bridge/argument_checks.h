#pragma once
// The argument checks the bridge functions make on the caller's thread before
// a job is sent: JSON row texts and the activity context's texts.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/result.h"
#include "core/store/activity.h"

namespace tovra::bridge {

// JSON text holding one object; else the parser's message or
// "a row must be a JSON object".
Result<nlohmann::json> parse_row_json(const std::string& text);
// JSON text holding an array of objects; else the parser's message,
// "rows must be a JSON array" or "a row must be a JSON object".
Result<std::vector<nlohmann::json>> parse_rows_json(const std::string& text);
// Any valid JSON text; else the parser's message.
Result<nlohmann::json> parse_json_text(const std::string& text);
// Blank (empty or only Unicode white space) texts become absent; others are
// kept as they are, untrimmed.
store::ActivityContext activity_context_from(std::optional<std::string> user_id,
                                             std::optional<std::string> user_name,
                                             std::optional<std::string> device_id,
                                             std::optional<std::string> device_name,
                                             std::optional<std::string> terminal_name);

}  // namespace tovra::bridge
