#pragma once
// Readers of required and optional keys of a JSON object for the answers and
// catalogue documents of this folder. A required key that is missing, null or
// of the wrong type throws native::DecodingError naming the key and `what`.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/native/entities/entity_codec.h"

namespace tovra::app::domain::json_read {

[[noreturn]] void fail(std::string_view what, std::string_view key, std::string_view expected);

const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

std::string text(const nlohmann::json& object, std::string_view key, std::string_view what);
std::optional<std::string> textOrNull(const nlohmann::json& object, std::string_view key,
                                      std::string_view what);
double number(const nlohmann::json& object, std::string_view key, std::string_view what);
std::optional<double> numberOrNull(const nlohmann::json& object, std::string_view key, std::string_view what);
// A number truncated toward zero.
std::int64_t integer(const nlohmann::json& object, std::string_view key, std::string_view what);
bool boolean(const nlohmann::json& object, std::string_view key, std::string_view what);
std::vector<std::string> textList(const nlohmann::json& object, std::string_view key, std::string_view what);

// Parses stored or synced text with a nesting limit: a text that is not JSON,
// or nests deeper than `maxDepth`, gives a discarded value.
nlohmann::json parseStored(std::string_view text, int maxDepth = 64);

// Parses a text that must hold a JSON object.
nlohmann::json parseObject(std::string_view text, std::string_view what);

}  // namespace tovra::app::domain::json_read
