#include "core/store/store_error.h"

#include <fmt/format.h>

namespace tovra::store {

StoreError::StoreError(SqliteError error)
    : kind_(Kind::Sqlite), message_(error.message), sqlite_(std::move(error)) {}

StoreError::StoreError(Kind kind, std::string message, std::string table, std::string column)
    : kind_(kind), message_(std::move(message)), table_(std::move(table)), column_(std::move(column)) {}

StoreError StoreError::write_refused(std::string reason) { return {Kind::WriteRefused, std::move(reason)}; }
StoreError StoreError::unknown_table(std::string table) { return {Kind::UnknownTable, {}, std::move(table)}; }
StoreError StoreError::unknown_column(std::string table, std::string column) {
  return {Kind::UnknownColumn, {}, std::move(table), std::move(column)};
}
StoreError StoreError::unsupported_value(std::string table, std::string column) {
  return {Kind::UnsupportedValue, {}, std::move(table), std::move(column)};
}
StoreError StoreError::backup(std::string message) { return {Kind::Backup, std::move(message)}; }
StoreError StoreError::replication(std::string message) { return {Kind::Replication, std::move(message)}; }
StoreError StoreError::list_query(std::string message) { return {Kind::ListQuery, std::move(message)}; }

std::string StoreError::text() const {
  switch (kind_) {
    case Kind::UnknownTable:
      return fmt::format("no table named {} in the workspace schema", table_);
    case Kind::UnknownColumn:
      return fmt::format("{} has no column named {}", table_, column_);
    case Kind::UnsupportedValue:
      return fmt::format("{}.{} takes a scalar; encode JSON to text before saving it", table_, column_);
    case Kind::ListQuery:
      return "list query: " + message_;
    case Kind::Sqlite:
    case Kind::WriteRefused:
    case Kind::Backup:
    case Kind::Replication:
      break;
  }
  return message_;
}

std::string StoreError::debug() const {
  switch (kind_) {
    case Kind::Sqlite:
      return fmt::format("Sqlite({})", sqlite_.debug());
    case Kind::WriteRefused:
      return fmt::format("WriteRefused {{ reason: {:?} }}", message_);
    case Kind::UnknownTable:
      return fmt::format("UnknownTable {{ table: {:?} }}", table_);
    case Kind::UnknownColumn:
      return fmt::format("UnknownColumn {{ table: {:?}, column: {:?} }}", table_, column_);
    case Kind::UnsupportedValue:
      return fmt::format("UnsupportedValue {{ table: {:?}, column: {:?} }}", table_, column_);
    case Kind::Backup:
      return fmt::format("Backup {{ message: {:?} }}", message_);
    case Kind::Replication:
      return fmt::format("Replication {{ message: {:?} }}", message_);
    case Kind::ListQuery:
      return fmt::format("ListQuery {{ message: {:?} }}", message_);
  }
  return message_;
}

StoreError store_error_message(std::string_view message) {
  return StoreError::write_refused(std::string(message));
}
StoreError store_error_from_string(std::string message) {
  return StoreError::write_refused(std::move(message));
}
std::string fmt_store_error(const StoreError& error) { return error.text(); }

}  // namespace tovra::store
