#pragma once
// A strict pull reader for the applier's JSON records (files.json,
// files.json.sig, the pack header, journal.json, failed-builds.json).
//
// Members are matched by exact name; undeclared members are skipped whatever
// their depth (skipping keeps its own bracket stack, no recursion); a declared
// member given twice or a required member left out is refused. The first fault
// ends the reading and is described with its line and column.
#include <cstdint>
#include <expected>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tovra::update {

struct JsonFault {
  std::string description;
  std::size_t line = 1;
  std::size_t column = 1;
  // "<description> at line L column C"
  std::string text() const;
};

template <class T>
using JsonResult = std::expected<T, JsonFault>;
using JsonStatus = std::expected<void, JsonFault>;

class JsonCursor {
 public:
  // `text` must outlive the cursor. `depth_allowance` bounds the nesting of
  // records and lists that are read (skipped values are not counted).
  explicit JsonCursor(std::string_view text, int depth_allowance = 128);

  enum class Next { Object, Array, String, Number, True, False, Null, End, Other };
  Next peek();  // skips white space first

  JsonResult<std::string> read_string(std::string_view expected = "a string");
  // A non-negative integer no greater than `max`; `expected` names the type ("u64").
  JsonResult<std::uint64_t> read_unsigned(std::string_view expected, std::uint64_t max);
  JsonStatus read_null();
  JsonStatus skip_value();
  // Only white space may follow the value.
  JsonStatus expect_end();

  // A list: calls `item` once per element, with the cursor at the element.
  JsonStatus read_list(const std::function<JsonStatus()>& item);

  struct Field {
    std::string_view name;
    bool optional = false;
  };
  // A record: an object with `fields` (or, when `allow_array`, an array of the
  // field values in declaration order). `on_field(i)` reads field i's value.
  JsonStatus read_record(std::string_view struct_name, const std::vector<Field>& fields, bool allow_array,
                         const std::function<JsonStatus(std::size_t)>& on_field);

  // A fault at the current position.
  JsonFault fault(std::string description) const { return fault_at(pos_, std::move(description)); }
  JsonFault fault_at(std::size_t pos, std::string description) const;

 private:
  void skip_ws();
  bool at_end() const { return pos_ >= text_.size(); }
  char cur() const { return text_[pos_]; }
  JsonResult<std::string> parse_string();  // at the opening quote
  // Parses one number token: its text and whether it is an integer.
  JsonResult<std::pair<std::string_view, bool>> parse_number();
  JsonStatus parse_literal(std::string_view word);
  JsonStatus expect_char(char c);
  // Consumes the value and describes what it was, for "invalid type" faults.
  JsonResult<std::string> describe_value();
  JsonFault invalid_type(std::size_t at, const std::string& found, std::string_view expected) const;
  JsonStatus enter();
  void leave() { ++depth_; }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_;
};

}  // namespace tovra::update
