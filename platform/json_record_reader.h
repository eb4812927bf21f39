#pragma once
// A strict reader of JSON records, for files of a fixed format whose bytes are
// not trusted (the update road's files.json, files.json.sig, patch pack
// header, journal.json and failed-builds.json).
//
// The caller declares with a JsonShape what each value must be and where it
// goes; one pass of nlohmann-json's SAX parser checks and stores it, building
// no tree. Members are matched by exact name. Undeclared members are skipped
// whatever their depth: neither the parser nor the skipping recurses. A
// declared member given twice, a required member left out, a value of another
// type or a whole number out of its range is refused, and so is anything but
// JSON white space after the value. The first fault ends the reading and is
// described with its line and column (counted in bytes from 1); whatever was
// stored by then is to be thrown away.
//
// The nesting of records and lists that are read (not skipped) is bounded by
// a depth allowance: entering a level when the allowance would reach 0 is the
// fault "recursion limit exceeded".
//
// Where it differs from a reader of its own: the parser gives up on a number
// beyond the range of a double (1e400) wherever it stands, even in a member
// that would be skipped, and says so in its own words, as it does for every
// other syntax fault. A byte-order mark, which the parser would pass over, is
// refused here as "expected value".
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovra::platform {

struct JsonFault {
  std::string description;
  std::size_t line = 1;
  std::size_t column = 1;
  // "<description> at line L column C"
  std::string text() const;
};

using JsonStatus = std::expected<void, JsonFault>;

struct JsonMember;
using JsonMembers = std::vector<JsonMember>;

namespace detail {
class JsonShapeReader;
}

// What one JSON value must be and where it goes. A shape refers to its
// targets and must not outlive them.
class JsonShape {
 public:
  // A JSON string.
  static JsonShape text(std::string& out);
  // A JSON string or null (null: none).
  static JsonShape text(std::optional<std::string>& out);
  // A JSON string that is one of `words` (which must outlive the shape); the
  // index of the word goes to `chosen`. `expected` names the value in faults.
  static JsonShape word(std::string_view expected, std::span<const std::string_view> words,
                        std::function<void(std::size_t)> chosen);
  // A JSON integer within the type's range, written without fraction or
  // exponent ("u64", "u32" in faults).
  static JsonShape whole(std::uint64_t& out);
  static JsonShape whole(std::uint32_t& out);
  // A JSON object with these members, or, when `alsoAsArray`, a JSON array of
  // the members' values in their order. `open` gives the members when the
  // record begins, so that it may first make room for the record.
  static JsonShape record(std::string_view name, std::function<JsonMembers()> open, bool alsoAsArray = false);
  // A JSON array; `next` gives the shape of each element as it begins.
  static JsonShape list(std::function<JsonShape()> next);
  // A JSON array whose elements are appended to `out`, each read with the
  // shape `element(new element)` gives.
  template <class T, class F>
  static JsonShape list(std::vector<T>& out, F element) {
    return list([&out, element]() -> JsonShape { return element(out.emplace_back()); });
  }
  // The same shape that also takes null, calling `onNull`.
  JsonShape orNull(std::function<void()> onNull) &&;

 private:
  friend class detail::JsonShapeReader;
  enum class Kind { Text, Whole, Record, List };
  JsonShape(Kind kind, std::string expected) : kind_(kind), expected_(std::move(expected)) {}

  Kind kind_;
  std::string expected_;  // how a fault names what was expected: "a string", "u64", "struct Blob"
  std::uint64_t max_ = 0;
  bool alsoAsArray_ = false;
  // Stores a text, or answers why it is refused.
  std::function<std::optional<std::string>(std::string&&)> onText_;
  std::function<void(std::uint64_t)> onWhole_;
  std::function<void()> onNull_;
  std::function<JsonMembers()> open_;
  std::function<JsonShape()> next_;
};

struct JsonMember {
  std::string_view name;
  JsonShape shape;
  bool optional = false;
};

// Reads `text` as one value of `shape`.
JsonStatus readJson(std::string_view text, const JsonShape& shape, int depthAllowance = 128);

}  // namespace tovra::platform
