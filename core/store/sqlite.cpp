#include "core/store/sqlite.h"

#include <fmt/format.h>

#include <cmath>
#include <list>
#include <utility>

namespace tovra::store {

std::string SqliteError::debug() const {
  return fmt::format("SqliteFailure(Error {{ code: {}, extended_code: {} }}, Some({:?}))", code,
                     extended_code, message);
}

SqliteError sqlite_error(sqlite3* db, int rc) {
  SqliteError e;
  e.code = rc & 0xff;
  e.extended_code = db ? sqlite3_extended_errcode(db) : rc;
  if ((e.extended_code & 0xff) != e.code) e.extended_code = rc;
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  // sqlite3_errmsg can describe an older error when rc came from elsewhere
  // (for example a bind); prefer the generic text then.
  if (msg == nullptr || (db && (sqlite3_errcode(db) & 0xff) != e.code)) msg = sqlite3_errstr(rc);
  e.message = msg ? msg : "unknown error";
  return e;
}

SqliteError sqlite_error(int rc, std::string message) {
  SqliteError e;
  e.code = rc & 0xff;
  e.extended_code = rc;
  e.message = std::move(message);
  return e;
}

namespace detail {
struct ConnectionState {
  sqlite3* db = nullptr;
  // Most recently used first; at most kStatementCacheSize idle statements.
  std::list<std::pair<std::string, sqlite3_stmt*>> idle;

  void give_back(std::string key, sqlite3_stmt* stmt) {
    if (db == nullptr) {
      sqlite3_finalize(stmt);
      return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idle.emplace_front(std::move(key), stmt);
    while (idle.size() > Connection::kStatementCacheSize) {
      sqlite3_finalize(idle.back().second);
      idle.pop_back();
    }
  }
  void finalize_all() {
    for (auto& [key, stmt] : idle) sqlite3_finalize(stmt);
    idle.clear();
  }
  ~ConnectionState() {
    finalize_all();
    if (db) sqlite3_close_v2(db);
  }
};
}  // namespace detail

// ---------------------------------------------------------------------------
// Statement

Statement::Statement(sqlite3_stmt* stmt, detail::ConnectionState* cache_home, std::string cache_key)
    : stmt_(stmt), cache_home_(cache_home), cache_key_(std::move(cache_key)) {}

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)),
      bind_rc_(other.bind_rc_),
      cache_home_(std::exchange(other.cache_home_, nullptr)),
      cache_key_(std::move(other.cache_key_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    this->~Statement();
    stmt_ = std::exchange(other.stmt_, nullptr);
    bind_rc_ = other.bind_rc_;
    cache_home_ = std::exchange(other.cache_home_, nullptr);
    cache_key_ = std::move(other.cache_key_);
  }
  return *this;
}

Statement::~Statement() {
  if (stmt_ == nullptr) return;
  if (cache_home_ != nullptr) {
    cache_home_->give_back(std::move(cache_key_), stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
}

void Statement::note_bind(int rc) {
  if (rc != SQLITE_OK && bind_rc_ == SQLITE_OK) bind_rc_ = rc;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  note_bind(sqlite3_bind_null(stmt_, index));
  return *this;
}
Statement& Statement::bind(int index, std::int64_t value) {
  note_bind(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}
Statement& Statement::bind(int index, double value) {
  note_bind(sqlite3_bind_double(stmt_, index, value));
  return *this;
}
Statement& Statement::bind(int index, std::string_view text) {
  note_bind(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}
Statement& Statement::bind(int index, const std::optional<std::string>& text) {
  if (text) return bind(index, std::string_view(*text));
  return bind(index, nullptr);
}
Statement& Statement::bind_blob(int index, std::span<const std::uint8_t> bytes) {
  note_bind(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}
Statement& Statement::bind(int index, const SqlValue& value) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Blob>) {
          bind_blob(index, v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          bind(index, std::string_view(v));
        } else {
          bind(index, v);
        }
      },
      value);
  return *this;
}
Statement& Statement::bind_json(int index, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      return bind(index, nullptr);
    case nlohmann::json::value_t::boolean:
      return bind(index, value.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return bind(index, value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return bind(index, static_cast<std::int64_t>(u));
      return bind(index, static_cast<double>(u));
    }
    case nlohmann::json::value_t::number_float:
      return bind(index, value.get<double>());
    case nlohmann::json::value_t::string:
      return bind(index, std::string_view(value.get_ref<const std::string&>()));
    case nlohmann::json::value_t::binary: {
      const auto& b = value.get_binary();
      return bind_blob(index, std::span<const std::uint8_t>(b.data(), b.size()));
    }
    default:
      return bind(index, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}
Statement& Statement::bind_values(std::span<const SqlValue> values) {
  int i = 0;
  for (const auto& v : values) bind(++i, v);
  return *this;
}

SqliteResult<bool> Statement::step() {
  if (stmt_ == nullptr) return std::unexpected(sqlite_error(SQLITE_MISUSE, "statement is not prepared"));
  if (bind_rc_ != SQLITE_OK) {
    int rc = std::exchange(bind_rc_, SQLITE_OK);
    return std::unexpected(sqlite_error(sqlite3_db_handle(stmt_), rc));
  }
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  auto error = sqlite_error(sqlite3_db_handle(stmt_), rc);
  sqlite3_reset(stmt_);
  return std::unexpected(std::move(error));
}

SqliteResult<void> Statement::run() {
  while (true) {
    auto r = step();
    if (!r) return std::unexpected(std::move(r).error());
    if (!*r) return {};
  }
}

Statement& Statement::reset() {
  if (stmt_) sqlite3_reset(stmt_);
  bind_rc_ = SQLITE_OK;
  return *this;
}
Statement& Statement::clear_bindings() {
  if (stmt_) sqlite3_clear_bindings(stmt_);
  return *this;
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }
std::string Statement::column_name(int i) const {
  const char* n = sqlite3_column_name(stmt_, i);
  return n ? n : "";
}
int Statement::column_index(std::string_view name) const {
  int n = column_count();
  for (int i = 0; i < n; ++i) {
    const char* c = sqlite3_column_name(stmt_, i);
    if (c != nullptr && name == c) return i;
  }
  return -1;
}
int Statement::column_type(int i) const { return sqlite3_column_type(stmt_, i); }
std::int64_t Statement::column_int64(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::column_double(int i) const { return sqlite3_column_double(stmt_, i); }
std::string Statement::column_text(int i) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  if (p == nullptr) return {};
  return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}
std::optional<std::string> Statement::column_optional_text(int i) const {
  if (is_null(i)) return std::nullopt;
  return column_text(i);
}
Blob Statement::column_blob(int i) const {
  const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, i));
  if (p == nullptr) return {};
  return Blob(p, p + sqlite3_column_bytes(stmt_, i));
}
SqlValue Statement::column_value(int i) const {
  switch (column_type(i)) {
    case SQLITE_INTEGER:
      return column_int64(i);
    case SQLITE_FLOAT:
      return column_double(i);
    case SQLITE_TEXT:
      return column_text(i);
    case SQLITE_BLOB:
      return column_blob(i);
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Connection

Connection::Connection() : impl_(std::make_unique<detail::ConnectionState>()) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

SqliteResult<Connection> Connection::open(const std::string& path, int flags) {
  Connection c;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    auto error = sqlite_error(db, rc);
    sqlite3_close_v2(db);
    return std::unexpected(std::move(error));
  }
  sqlite3_extended_result_codes(db, 1);
  c.impl_->db = db;
  // The schema stays trusted: the search index's triggers write to an FTS5
  // table, which this SQLite does not mark innocuous, so they would fail with
  // it off. Trust rests on the store's open instead, which refuses any
  // trigger or view it did not make (workspace_file.h).
  rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(db, rc));
  return c;
}

Connection::operator bool() const { return impl_ && impl_->db != nullptr; }
sqlite3* Connection::handle() const { return impl_ ? impl_->db : nullptr; }

void Connection::close() {
  if (!impl_) return;
  impl_->finalize_all();
  if (impl_->db) sqlite3_close_v2(impl_->db);
  impl_->db = nullptr;
}

SqliteResult<void> Connection::exec(std::string_view sql) {
  if (!*this) return std::unexpected(sqlite_error(SQLITE_MISUSE, "the connection is closed"));
  std::string text(sql);
  char* err = nullptr;
  int rc = sqlite3_exec(impl_->db, text.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    SqliteError e = sqlite_error(impl_->db, rc);
    if (err != nullptr) e.message = err;
    sqlite3_free(err);
    return std::unexpected(std::move(e));
  }
  return {};
}

SqliteResult<Statement> Connection::prepare(std::string_view sql) {
  if (!*this) return std::unexpected(sqlite_error(SQLITE_MISUSE, "the connection is closed"));
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(impl_->db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return std::unexpected(sqlite_error(impl_->db, rc));
  }
  return Statement(stmt, nullptr, {});
}

SqliteResult<Statement> Connection::cached(std::string_view sql) {
  if (!*this) return std::unexpected(sqlite_error(SQLITE_MISUSE, "the connection is closed"));
  for (auto it = impl_->idle.begin(); it != impl_->idle.end(); ++it) {
    if (it->first == sql) {
      sqlite3_stmt* stmt = it->second;
      std::string key = std::move(it->first);
      impl_->idle.erase(it);
      return Statement(stmt, impl_.get(), std::move(key));
    }
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(impl_->db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return std::unexpected(sqlite_error(impl_->db, rc));
  }
  return Statement(stmt, impl_.get(), std::string(sql));
}

SqliteResult<Statement> Connection::cached_bound(std::string_view sql, std::initializer_list<SqlValue> values) {
  auto stmt = cached(sql);
  if (stmt) stmt->bind_values(std::span<const SqlValue>(values.begin(), values.size()));
  return stmt;
}

SqliteResult<void> Connection::execute(std::string_view sql, std::initializer_list<SqlValue> values) {
  auto stmt = cached_bound(sql, values);
  if (!stmt) return std::unexpected(std::move(stmt).error());
  return stmt->run();
}

SqliteResult<std::optional<SqlValue>> Connection::query_value(std::string_view sql,
                                                              std::initializer_list<SqlValue> values) {
  auto stmt = cached_bound(sql, values);
  if (!stmt) return std::unexpected(std::move(stmt).error());
  auto row = stmt->step();
  if (!row) return std::unexpected(std::move(row).error());
  if (!*row) return std::optional<SqlValue>();
  return std::optional<SqlValue>(stmt->column_value(0));
}

SqliteResult<std::int64_t> Connection::query_int64(std::string_view sql,
                                                   std::initializer_list<SqlValue> values) {
  auto stmt = cached_bound(sql, values);
  if (!stmt) return std::unexpected(std::move(stmt).error());
  auto row = stmt->step();
  if (!row) return std::unexpected(std::move(row).error());
  if (!*row) return std::unexpected(sqlite_error(SQLITE_DONE, "Query returned no rows"));
  return stmt->column_int64(0);
}

SqliteResult<std::vector<std::string>> Connection::query_texts(std::string_view sql,
                                                               std::initializer_list<SqlValue> values) {
  auto stmt = cached_bound(sql, values);
  if (!stmt) return std::unexpected(std::move(stmt).error());
  std::vector<std::string> texts;
  while (true) {
    auto row = stmt->step();
    if (!row) return std::unexpected(std::move(row).error());
    if (!*row) return texts;
    texts.push_back(stmt->column_text(0));
  }
}

bool Connection::in_transaction() const { return *this && sqlite3_get_autocommit(impl_->db) == 0; }
std::int64_t Connection::changes() const { return *this ? sqlite3_changes64(impl_->db) : 0; }
std::int64_t Connection::last_insert_rowid() const {
  return *this ? sqlite3_last_insert_rowid(impl_->db) : 0;
}

SqliteResult<std::int64_t> Connection::user_version() { return query_int64("PRAGMA user_version"); }

SqliteResult<void> Connection::set_user_version(std::int64_t version) {
  return exec(fmt::format("PRAGMA user_version = {}", version));
}

SqliteResult<bool> Connection::table_exists(std::string_view table) {
  auto n = query_int64("SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1)",
                       {std::string(table)});
  if (!n) return std::unexpected(std::move(n).error());
  return *n != 0;
}

SqliteResult<bool> Connection::column_exists(std::string_view table, std::string_view column) {
  auto n = query_int64("SELECT EXISTS(SELECT 1 FROM pragma_table_info(?1) WHERE name=?2)",
                       {std::string(table), std::string(column)});
  if (!n) return std::unexpected(std::move(n).error());
  return *n != 0;
}

// ---------------------------------------------------------------------------
// Transaction

SqliteResult<Transaction> Transaction::begin(Connection& connection) {
  auto r = connection.exec("BEGIN DEFERRED");
  if (!r) return std::unexpected(std::move(r).error());
  return Transaction(connection);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction::~Transaction() { rollback(); }

SqliteResult<void> Transaction::commit() {
  if (connection_ == nullptr) return {};
  if (!connection_->in_transaction()) {
    connection_ = nullptr;
    return {};
  }
  auto r = connection_->exec("COMMIT");
  if (!r) return r;  // still open: rolled back when dropped
  connection_ = nullptr;
  return {};
}

void Transaction::rollback() {
  if (connection_ == nullptr) return;
  if (connection_->in_transaction()) (void)connection_->exec("ROLLBACK");
  connection_ = nullptr;
}

std::string quote_identifier(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out.push_back('"');
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace tovra::store
