#pragma once
// SQL fragments: SQL text that carries its bound values with it, one value per
// "?" in text order. The list engine composes every statement from fragments
// and never writes a value into SQL text. Catalogue templates name values
// through placeholders ({company}, {off}, {p:name}) that expand into bound
// values.

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"

namespace tovra::store {
class Store;
}

namespace tovra::store::list_query {

// Every failure of the list engine is a text the app receives unchanged.
using ListError = std::string;
template <class T>
using ListOutcome = std::expected<T, ListError>;

inline ListError to_list_error(const std::string& error) { return error; }
inline ListError to_list_error(const SqliteError& error) { return error.message; }

struct SqlFragment {
  std::string text;
  std::vector<SqlValue> values;

  SqlFragment() = default;
  explicit SqlFragment(std::string sql) : text(std::move(sql)) {}

  // Appends "?" and binds `value` to it.
  SqlFragment& push_value(SqlValue value);
  // Appends fixed SQL text of our own (never a value).
  SqlFragment& append(std::string_view sql);
  // Appends the other fragment's text, then its values.
  SqlFragment& append(const SqlFragment& other);
  // A copy followed by " >= ?" or " <= ?" (op is ">=" or "<=") bound to `bound`.
  SqlFragment compared_with(std::string_view op, std::int64_t bound) const;
};

// What catalogue templates may name: the request's offset modifier ({off}),
// the store's company ({company}) and the request's "params" ({p:name}).
struct PlaceholderContext {
  std::string offset_modifier;
  std::string company_id;
  nlohmann::json params = nlohmann::json::object();
};

// "+180 minutes", "-60 minutes", "+0 minutes".
std::string offset_modifier_text(std::int64_t minutes);

// Expands {company}, {off} and {p:name} into bound values. Fails with
// "unclosed placeholder in <template>" or "unknown placeholder {<name>}".
ListOutcome<SqlFragment> expand_placeholders(const PlaceholderContext& context, std::string_view sql_template);

// Appends an IN list of texts: "(?, ?, ...)" for up to 100 texts ("()" for
// none), else "(SELECT value FROM json_each(?))" bound to one JSON array text,
// so the statement text does not grow with the number of values.
void append_in_list(SqlFragment& fragment, std::span<const std::string> texts);

// Escapes a text for a LIKE pattern whose escape character is the backslash.
std::string escape_like(std::string_view text);

// Runs a read statement through the store's statement cache and collects
// every row as its column values.
ListOutcome<std::vector<std::vector<SqlValue>>> run_fragment_rows(Store& store, const SqlFragment& fragment);

// integer -> integer; real -> number (non-finite -> null); text -> string
// (invalid UTF-8 replaced); null and blob -> null.
nlohmann::json sql_value_to_json(const SqlValue& value);

// The cursor as a JSON array, or null when there is none.
nlohmann::json cursor_to_json(const std::optional<std::vector<nlohmann::json>>& values);

// Binds the fragment's values at 1.. on a prepared statement; fails with
// SQLite's parameter-count error when the counts differ.
ListOutcome<void> bind_fragment(Statement& statement, const SqlFragment& fragment);

}  // namespace tovra::store::list_query

// Propagates the error of a ListOutcome (or of any std::expected whose error
// converts to ListError), else yields its value.
#define LQ_TRY(expr)                                                     \
  ({                                                                     \
    auto&& lq_try_result_ = (expr);                                      \
    if (!lq_try_result_) [[unlikely]]                                    \
      return std::unexpected(::tovra::store::list_query::to_list_error(lq_try_result_.error())); \
    std::move(lq_try_result_).value();                                   \
  })
