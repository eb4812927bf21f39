#include "app/domain/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tovra::app::domain::json_read {

void fail(std::string_view what, std::string_view key, std::string_view expected) {
  throw native::DecodingError(std::string(what) + ": \"" + std::string(key) + "\" must be " +
                              std::string(expected));
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string text(const nlohmann::json& object, std::string_view key, std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || !v->is_string()) fail(what, key, "a text");
  return v->get<std::string>();
}

std::optional<std::string> textOrNull(const nlohmann::json& object, std::string_view key,
                                      std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_string()) fail(what, key, "a text or null");
  return v->get<std::string>();
}

double number(const nlohmann::json& object, std::string_view key, std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || !v->is_number()) fail(what, key, "a number");
  return v->get<double>();
}

std::optional<double> numberOrNull(const nlohmann::json& object, std::string_view key,
                                   std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_number()) fail(what, key, "a number or null");
  return v->get<double>();
}

std::int64_t integer(const nlohmann::json& object, std::string_view key, std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || !v->is_number()) fail(what, key, "a number");
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    fail(what, key, "a number in the 64-bit range");
  }
  if (v->is_number_integer()) return v->get<std::int64_t>();
  const double d = std::trunc(v->get<double>());
  if (!(d > -9223372036854775808.0 && d < 9223372036854775807.0))
    fail(what, key, "a number in the 64-bit range");
  return static_cast<std::int64_t>(d);
}

bool boolean(const nlohmann::json& object, std::string_view key, std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || !v->is_boolean()) fail(what, key, "true or false");
  return v->get<bool>();
}

std::vector<std::string> textList(const nlohmann::json& object, std::string_view key, std::string_view what) {
  const nlohmann::json* v = member(object, key);
  if (v == nullptr || !v->is_array()) fail(what, key, "a list of texts");
  std::vector<std::string> out;
  out.reserve(v->size());
  for (const auto& element : *v) {
    if (!element.is_string()) fail(what, key, "a list of texts");
    out.push_back(element.get<std::string>());
  }
  return out;
}

nlohmann::json parseStored(std::string_view text, int maxDepth) {
  struct TooDeep {};
  int depth = 0;
  try {
    return nlohmann::json::parse(
        text,
        [&depth, maxDepth](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
          if (event == nlohmann::json::parse_event_t::object_start ||
              event == nlohmann::json::parse_event_t::array_start) {
            if (++depth > maxDepth) throw TooDeep{};
          } else if (event == nlohmann::json::parse_event_t::object_end ||
                     event == nlohmann::json::parse_event_t::array_end) {
            --depth;
          }
          return true;
        },
        false);
  } catch (const TooDeep&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

nlohmann::json parseObject(std::string_view text, std::string_view what) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (!value.is_object())
    throw native::DecodingError(std::string(what) + ": the answer is not a JSON object");
  return value;
}

}  // namespace tovra::app::domain::json_read
