#pragma once
// StoreError: the one error of every store operation. Its text() is what the
// app receives as the bridge error text, word for word.

#include <expected>
#include <string>
#include <string_view>

#include "core/store/sqlite.h"

namespace tovra::store {

class StoreError {
 public:
  enum class Kind {
    Sqlite,            // a database error; text is SQLite's (or our) message
    WriteRefused,      // a refusal with a sentence of its own (reason)
    UnknownTable,      // table
    UnknownColumn,     // table, column
    UnsupportedValue,  // table, column
    Backup,            // message
    Replication,       // message
    ListQuery,         // message
  };

  // A database error converts implicitly, so SqliteResult<T> flows into
  // StoreResult<T> (and TOVRA_TRY works across the two).
  StoreError(SqliteError error);  // NOLINT(google-explicit-constructor)

  static StoreError write_refused(std::string reason);
  static StoreError unknown_table(std::string table);
  static StoreError unknown_column(std::string table, std::string column);
  static StoreError unsupported_value(std::string table, std::string column);
  static StoreError backup(std::string message);
  static StoreError replication(std::string message);
  static StoreError list_query(std::string message);

  Kind kind() const { return kind_; }
  // The reason (WriteRefused), the message (Backup, Replication, ListQuery)
  // or the database message (Sqlite); empty for the table/column kinds.
  const std::string& message() const { return message_; }
  const std::string& table() const { return table_; }
  const std::string& column() const { return column_; }
  // For Sqlite: the database error itself.
  const SqliteError& sqlite() const { return sqlite_; }

  // The display text.
  std::string text() const;
  // Variant name and fields, for diagnostics only.
  std::string debug() const;

  bool is_write_refused(std::string_view reason) const {
    return kind_ == Kind::WriteRefused && message_ == reason;
  }

 private:
  StoreError(Kind kind, std::string message, std::string table = {}, std::string column = {});
  Kind kind_;
  std::string message_;
  std::string table_;
  std::string column_;
  SqliteError sqlite_;
};

template <class T>
using StoreResult = std::expected<T, StoreError>;

// WriteRefused carrying a copy of the text.
StoreError store_error_message(std::string_view message);
// WriteRefused carrying the text.
StoreError store_error_from_string(std::string message);
// The display text (same as error.text()).
std::string fmt_store_error(const StoreError& error);

// Shorthand for `return std::unexpected(StoreError::write_refused(...))`.
inline std::unexpected<StoreError> refuse(std::string reason) {
  return std::unexpected(StoreError::write_refused(std::move(reason)));
}

// The SQLite NOTFOUND error "Query returned no rows", for a row that must
// exist.
inline std::unexpected<StoreError> no_row_found() {
  return std::unexpected(StoreError(sqlite_error(SQLITE_NOTFOUND, "Query returned no rows")));
}

}  // namespace tovra::store
