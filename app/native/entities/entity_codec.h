#pragma once
// EntityCodec<E>: the store table of an entity class and the conversions
// between its record and a stored row (a JSON object keyed by snake_case
// column name). There is one codec per class, a constant named after the
// class (settingsEntityCodec, productEntityCodec, ...) in entities.g.h.
//
// Decoding follows fixed reading rules per column (text, text?, int, int?,
// real, real?, bool, bool?); a required column that is missing, null or of
// the wrong kind throws DecodingError and no record is produced. Keys the
// entity does not know are ignored.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovra::app::native {

// A row (or a list of rows) that does not have the shape of its entity.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class E>
struct EntityCodec {
  std::string_view table;
  E (*fromJson)(const nlohmann::json& row);
  nlohmann::ordered_json (*toJson)(const E& record);
};

// The toJson of every codec: the record's own toJson, columns in row order.
// Instantiated for every entity class in entities.g.cpp.
template <class E>
nlohmann::ordered_json _toJson(const E& record);

template <class E>
constexpr EntityCodec<E> makeEntityCodec() {
  return EntityCodec<E>{E::tableName, static_cast<E (*)(const nlohmann::json&)>(&E::fromJson), &_toJson<E>};
}

// The readers of the numeric and boolean rules. Each takes the value found
// under a key (nullptr when the key is missing) and throws DecodingError
// when the value breaks the rule.
//   int:  a JSON number, truncated toward zero (2.9 gives 2, -2.9 gives -2)
//   real: a JSON number, as a 64-bit float (5 gives 5.0)
//   bool: a JSON boolean, or a number read as true when it is not 0
// The OrNull forms give null for a missing key or null, else read as above.
template <class J>
std::int64_t _int(const J* value);
template <class J>
std::optional<std::int64_t> _intOrNull(const J* value);
template <class J>
double _dbl(const J* value);
template <class J>
std::optional<double> _dblOrNull(const J* value);
template <class J>
bool _bool(const J* value);
template <class J>
std::optional<bool> _boolOrNull(const J* value);
// Text columns are read by a kind test: a JSON string (or null for text?).
template <class J>
std::string _text(const J* value);
template <class J>
std::optional<std::string> _textOrNull(const J* value);

// Every element of a decoded list of rows, each through the codec. The list
// must be a JSON array whose every element is a JSON object; the first row
// that fails fails the whole list (no row is skipped).
template <class E, class J>
std::vector<E> decodeRows(const EntityCodec<E>& codec, const J& rows) {
  if (!rows.is_array()) {
    throw DecodingError(std::string(codec.table) + ": expected a list of rows, found " + rows.type_name());
  }
  std::vector<E> records;
  records.reserve(rows.size());
  for (const auto& row : rows) {
    if (!row.is_object()) {
      throw DecodingError(std::string(codec.table) + ": expected every row to be an object, found " +
                          row.type_name());
    }
    records.push_back(codec.fromJson(row));
  }
  return records;
}

}  // namespace tovra::app::native
