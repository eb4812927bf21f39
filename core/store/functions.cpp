#include "core/store/functions.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "core/store/text.h"

namespace tovra::store {

namespace {

// Every function here reads only its arguments and changes nothing, so it
// is innocuous: the schema may call it even where the schema is not trusted
// (the authority guard triggers call the guard-version functions).
constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

// A TEXT argument that is valid UTF-8; anything else counts as "".
std::string_view text_arg(sqlite3_value* value) {
  if (sqlite3_value_type(value) != SQLITE_TEXT) return {};
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (p == nullptr) return {};
  std::string_view text(p, static_cast<std::size_t>(sqlite3_value_bytes(value)));
  return is_valid_utf8(text) ? text : std::string_view{};
}

// NULL -> 0.0, INTEGER -> double, REAL as is; TEXT/BLOB fail the statement.
bool number_arg(sqlite3_context* ctx, sqlite3_value** argv, int index, double& out) {
  switch (sqlite3_value_type(argv[index])) {
    case SQLITE_NULL:
      out = 0.0;
      return true;
    case SQLITE_INTEGER:
      out = static_cast<double>(sqlite3_value_int64(argv[index]));
      return true;
    case SQLITE_FLOAT:
      out = sqlite3_value_double(argv[index]);
      return true;
    default: {
      const auto message =
          fmt::format("Invalid function parameter type {} at index {}",
                      sqlite3_value_type(argv[index]) == SQLITE_TEXT ? "Text" : "Blob", index);
      sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
      return false;
    }
  }
}

void result_text(sqlite3_context* ctx, const std::string& text) {
  sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool is_credit_marker(std::string_view terms) {
  return unicode_lower(trim_unicode_whitespace(terms)).starts_with("pos credit");
}

bool is_pos_receipt(std::string_view number, std::string_view terms) {
  if (unicode_lower(trim_unicode_whitespace(terms)) == "pos receipt") return true;
  const std::string upper = unicode_upper(trim_unicode_whitespace(number));
  // "at least four characters": POS- itself is four, so the prefix test
  // covers the length.
  if (upper.starts_with("POS-")) return !is_credit_marker(terms);
  return false;
}

void tovra_lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  result_text(ctx, unicode_lower(text_arg(argv[0])));
}

void tovra_so_balance(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double paid = 0;
  double total = 0;
  if (!number_arg(ctx, argv, 0, paid)) return;
  const std::string_view status = text_arg(argv[1]);
  if (!number_arg(ctx, argv, 2, total)) return;
  if (status == "void" || status == "cancelled" || status == "draft") {
    sqlite3_result_double(ctx, 0.0);
    return;
  }
  const double balance = total - paid;
  sqlite3_result_double(ctx, balance > 0 ? balance : 0.0);
}

void tovra_is_pos_receipt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, is_pos_receipt(text_arg(argv[0]), text_arg(argv[1])) ? 1 : 0);
}

void tovra_is_pos_sale(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto number = text_arg(argv[0]);
  const auto terms = text_arg(argv[1]);
  sqlite3_result_int(ctx, is_pos_receipt(number, terms) || is_credit_marker(terms) ? 1 : 0);
}

void guard_version(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int64(ctx, 1); }

SqliteResult<void> add(Connection& connection, const char* name, int args,
                       void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
  const int rc = sqlite3_create_function_v2(connection.handle(), name, args, kFlags, nullptr, fn, nullptr,
                                            nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(connection.handle(), rc));
  return {};
}

}  // namespace

SqliteResult<void> register_store_sql_functions(Connection& connection) {
  TOVRA_TRY(add(connection, "tovra_so_balance", 3, tovra_so_balance));
  TOVRA_TRY(add(connection, "tovra_is_pos_receipt", 2, tovra_is_pos_receipt));
  TOVRA_TRY(add(connection, "tovra_is_pos_sale", 2, tovra_is_pos_sale));
  TOVRA_TRY(add(connection, "tovra_lower", 1, tovra_lower));
  return {};
}

SqliteResult<void> register_guard_version_functions(Connection& connection) {
  TOVRA_TRY(add(connection, "tovra_initial_enrollment_guard_version", 0, guard_version));
  TOVRA_TRY(add(connection, "tovra_authority_guard_version", 0, guard_version));
  TOVRA_TRY(add(connection, "tovra_authority_scope_guard_version", 0, guard_version));
  return {};
}

}  // namespace tovra::store
