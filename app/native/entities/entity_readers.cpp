// The reading rules of stored rows (see entity_codec.h).

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/native/entities/entity_codec.h"

namespace tovra::app::native {
namespace {

template <class J>
std::string kindOf(const J* value) {
  return value == nullptr ? std::string("nothing") : std::string(value->type_name());
}

template <class J>
[[noreturn]] void fail(std::string_view expected, const J* value) {
  throw DecodingError("expected " + std::string(expected) + ", found " + kindOf(value));
}

template <class J>
bool isNull(const J* value) {
  return value == nullptr || value->is_null();
}

}  // namespace

template <class J>
std::int64_t _int(const J* value) {
  if (value != nullptr) {
    if (value->is_number_integer() && !value->is_number_unsigned()) {
      return value->template get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
      const auto u = value->template get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(u);
      throw DecodingError("expected a 64-bit integer, found " + std::to_string(u));
    }
    if (value->is_number_float()) {
      const double d = std::trunc(value->template get<double>());
      // [-2^63, 2^63): every double in it converts exactly.
      if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
        return static_cast<std::int64_t>(d);
      }
      throw DecodingError("expected a 64-bit integer, found " + value->dump());
    }
  }
  fail("a number", value);
}

template <class J>
std::optional<std::int64_t> _intOrNull(const J* value) {
  if (isNull(value)) return std::nullopt;
  return _int(value);
}

template <class J>
double _dbl(const J* value) {
  if (value != nullptr && value->is_number()) return value->template get<double>();
  fail("a number", value);
}

template <class J>
std::optional<double> _dblOrNull(const J* value) {
  if (isNull(value)) return std::nullopt;
  return _dbl(value);
}

template <class J>
bool _bool(const J* value) {
  if (value != nullptr) {
    if (value->is_boolean()) return value->template get<bool>();
    if (value->is_number_float()) return value->template get<double>() != 0.0;
    if (value->is_number_unsigned()) return value->template get<std::uint64_t>() != 0;
    if (value->is_number_integer()) return value->template get<std::int64_t>() != 0;
  }
  fail("a boolean or a number", value);
}

template <class J>
std::optional<bool> _boolOrNull(const J* value) {
  if (isNull(value)) return std::nullopt;
  return _bool(value);
}

template <class J>
std::string _text(const J* value) {
  if (value != nullptr && value->is_string()) return value->template get_ref<const std::string&>();
  fail("a text", value);
}

template <class J>
std::optional<std::string> _textOrNull(const J* value) {
  if (isNull(value)) return std::nullopt;
  return _text(value);
}

#define TOVRA_READERS_FOR(J)                                    \
  template std::int64_t _int<J>(const J*);                      \
  template std::optional<std::int64_t> _intOrNull<J>(const J*); \
  template double _dbl<J>(const J*);                            \
  template std::optional<double> _dblOrNull<J>(const J*);       \
  template bool _bool<J>(const J*);                             \
  template std::optional<bool> _boolOrNull<J>(const J*);        \
  template std::string _text<J>(const J*);                      \
  template std::optional<std::string> _textOrNull<J>(const J*);
TOVRA_READERS_FOR(nlohmann::json)
TOVRA_READERS_FOR(nlohmann::ordered_json)
#undef TOVRA_READERS_FOR

}  // namespace tovra::app::native
