#pragma once
// A small RAII layer over the SQLite C API, shared by every part of the core
// that talks to a workspace database.
//
// Ownership: a Connection owns its sqlite3 handle and its cache of prepared
// statements; a Statement owns its sqlite3_stmt (or borrows it from the cache
// and hands it back, reset, when it goes). Every Statement must go before the
// Connection that made it. A Connection is single-threaded: the flags used by
// the store open it without SQLite's per-connection mutex.
//
// Errors: every call that can fail answers SqliteResult<T>; SqliteError holds
// SQLite's result code and its message text, which is what users see.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovra::store {

struct SqliteError {
  int code = SQLITE_ERROR;           // primary result code
  int extended_code = SQLITE_ERROR;  // extended result code
  std::string message;               // the text users see

  const std::string& text() const { return message; }
  // "SqliteFailure(Error { code: .., extended_code: .. }, Some(\"...\"))"-like
  // diagnostic form; only for logs.
  std::string debug() const;
};

template <class T>
using SqliteResult = std::expected<T, SqliteError>;

using Blob = std::vector<std::uint8_t>;

// One SQL value as bound or read: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;

// A flag column's truth: a non-zero integer or real; NULL, text and blobs are
// false.
inline bool sql_flag_is_set(const SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number != 0;
  if (const auto* real = std::get_if<double>(&value)) return *real != 0.0;
  return false;
}

// Converts a result code of `db` into an error carrying SQLite's message.
SqliteError sqlite_error(sqlite3* db, int rc);
// An error with a message of our own (for example the newer-version refusal).
SqliteError sqlite_error(int rc, std::string message);

class Connection;
namespace detail {
struct ConnectionState;
}

class Statement {
 public:
  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* handle() const { return stmt_; }

  // Binding, 1-based like SQLite. A failed bind is remembered and returned by
  // the next step(), so binds can be chained without checking each.
  Statement& bind(int index, std::nullptr_t);
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, long long value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, std::uint32_t value) { return bind(index, static_cast<std::int64_t>(value)); }
  // Above the signed range an unsigned value is bound as its nearest REAL.
  Statement& bind(int index, std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return bind(index, static_cast<double>(value));
    return bind(index, static_cast<std::int64_t>(value));
  }
  Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::optional<std::string>& text);
  Statement& bind_blob(int index, std::span<const std::uint8_t> bytes);
  Statement& bind(int index, const SqlValue& value);
  // A JSON value: null -> NULL, booleans -> 1/0, integers -> INTEGER (an
  // unsigned above the signed range -> REAL), other numbers -> REAL, strings ->
  // TEXT; arrays and objects -> their compact JSON text.
  Statement& bind_json(int index, const nlohmann::json& value);
  // Binds each value at 1, 2, ...
  template <class... A>
  Statement& bind_all(const A&... values) {
    int i = 0;
    (bind(++i, values), ...);
    return *this;
  }
  Statement& bind_values(std::span<const SqlValue> values);

  // Steps once: true when a row is ready, false when done.
  SqliteResult<bool> step();
  // Steps until done (for statements that return no rows, or whose rows are
  // not wanted).
  SqliteResult<void> run();
  Statement& reset();
  Statement& clear_bindings();

  int column_count() const;
  std::string column_name(int i) const;
  // Index of the result column named `name`, or -1.
  int column_index(std::string_view name) const;
  int column_type(int i) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
  bool is_null(int i) const { return column_type(i) == SQLITE_NULL; }
  std::int64_t column_int64(int i) const;
  double column_double(int i) const;
  std::string column_text(int i) const;  // NULL reads as ""
  std::optional<std::string> column_optional_text(int i) const;
  Blob column_blob(int i) const;
  SqlValue column_value(int i) const;

 private:
  friend class Connection;
  Statement(sqlite3_stmt* stmt, detail::ConnectionState* cache_home, std::string cache_key);
  void note_bind(int rc);

  sqlite3_stmt* stmt_ = nullptr;
  int bind_rc_ = SQLITE_OK;
  detail::ConnectionState* cache_home_ = nullptr;  // non-null when borrowed from the cache
  std::string cache_key_;
};

class Connection {
 public:
  // Flags of a store connection: read-write, create, no mutex. Names are
  // plain file paths, never URIs (see workspace_file.h).
  static constexpr int kStoreOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  static constexpr std::size_t kStatementCacheSize = 16;

  Connection();
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Every connection runs in SQLite's defensive mode: no SQL can corrupt
  // the file on purpose (writable_schema, sqlite_dbpage, shadow tables).
  static SqliteResult<Connection> open(const std::string& path, int flags = kStoreOpenFlags);

  explicit operator bool() const;
  sqlite3* handle() const;

  // Runs a batch of statements separated by semicolons.
  SqliteResult<void> exec(std::string_view sql);
  // A fresh statement, finalised when it goes.
  SqliteResult<Statement> prepare(std::string_view sql);
  // A statement from the connection's cache (up to 16, keyed by SQL text);
  // it goes back to the cache, reset and unbound, when the Statement goes.
  SqliteResult<Statement> cached(std::string_view sql);

  // Prepares, binds the values at 1.. and steps to the end.
  SqliteResult<void> execute(std::string_view sql, std::initializer_list<SqlValue> values = {});
  // The first column of the first row, or nullopt when there is no row.
  SqliteResult<std::optional<SqlValue>> query_value(std::string_view sql,
                                                    std::initializer_list<SqlValue> values = {});
  SqliteResult<std::int64_t> query_int64(std::string_view sql, std::initializer_list<SqlValue> values = {});
  // The first column of every row as text, in the order the query answers.
  SqliteResult<std::vector<std::string>> query_texts(std::string_view sql,
                                                     std::initializer_list<SqlValue> values = {});

  // True while a transaction is open (the connection is not in autocommit).
  bool in_transaction() const;
  std::int64_t changes() const;
  std::int64_t last_insert_rowid() const;

  SqliteResult<std::int64_t> user_version();
  SqliteResult<void> set_user_version(std::int64_t version);
  // Catalogue probes through sqlite_master / pragma_table_info (names bound).
  SqliteResult<bool> table_exists(std::string_view table);
  SqliteResult<bool> column_exists(std::string_view table, std::string_view column);

  // Closes now (finalising cached statements); later calls fail.
  void close();

 private:
  // cached(sql) with `values` bound from ?1 on.
  SqliteResult<Statement> cached_bound(std::string_view sql, std::initializer_list<SqlValue> values);

  std::unique_ptr<detail::ConnectionState> impl_;
};

// Plain transaction used outside store savepoints (fresh schema, migrations):
// "BEGIN DEFERRED" now, "COMMIT" on commit(), "ROLLBACK" when dropped
// uncommitted. Ending does nothing when the connection is already back in
// autocommit mode.
class Transaction {
 public:
  static SqliteResult<Transaction> begin(Connection& connection);
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  ~Transaction();
  SqliteResult<void> commit();
  void rollback();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Connection* connection_;
};

// Quotes an SQL identifier in double quotes, doubling any inner quote. Only
// for names from the schema descriptor or fixed text of our own; use
// quote_table / quote_column (schema.h) for names that arrive from outside.
std::string quote_identifier(std::string_view name);

}  // namespace tovra::store

// Propagates the error of a std::expected expression, else yields its value:
//   auto stmt = TOVRA_TRY(conn.prepare("..."));
// Works in functions returning std::expected<U, E> where E is constructible
// from the expression's error type.
#define TOVRA_TRY(expr)                                             \
  ({                                                                \
    auto&& tovra_try_result_ = (expr);                              \
    if (!tovra_try_result_) [[unlikely]]                            \
      return std::unexpected(std::move(tovra_try_result_).error()); \
    std::move(tovra_try_result_).value();                           \
  })
