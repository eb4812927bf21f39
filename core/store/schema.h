#pragma once
// The business schema descriptor: the business tables of a workspace, in
// descriptor order, each with its columns in order, generated from their one
// description in bridge/tables.def. Everything that needs a table's shape
// reads it, and it is the only source of table and column names that may be
// written into SQL: quote_table / quote_column refuse any other name.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

struct ColumnDescriptor {
  std::string_view name;
  std::string_view sql_type;                      // "TEXT", "INTEGER" or "REAL"
  std::optional<std::string_view> default_value;  // SQL literal used after DEFAULT
  std::optional<std::string_view> check;          // CHECK ("<name>" IN (0, 1))
  bool nullable = false;

  // Stored as 0/1, read back as a JSON boolean.
  bool is_boolean() const { return sql_type == "INTEGER" && check.has_value(); }
};

// What the bridge's row calls (save_row, save_rows, delete_row, read_all,
// read_by_id) may do with a table's rows.
enum class RowCallAccess {
  ReadWrite,  // the app's own records
  ReadOnly,   // written only by the core; callers read them
  None,       // the core's own state (its change queue, command journals)
};

struct TableDescriptor {
  std::string_view name;
  std::span<const ColumnDescriptor> columns;
  std::span<const std::string_view> primary_key;  // always {"id"}
  RowCallAccess row_calls = RowCallAccess::ReadWrite;

  const ColumnDescriptor* column(std::string_view column_name) const;
  bool has_column(std::string_view column_name) const { return column(column_name) != nullptr; }
};

// A business row: a JSON object keyed by column name.
using StoredRow = nlohmann::json;

// All business tables, in descriptor order.
std::span<const TableDescriptor> business_tables();

// Exact, case-sensitive lookup; nullptr when the name is not a business table.
const TableDescriptor* schema_table_by_name(std::string_view name);
// As above, but UnknownTable ("no table named <t> in the workspace schema").
StoreResult<const TableDescriptor*> require_table(std::string_view name);
// UnknownColumn ("<t> has no column named <c>") when absent.
StoreResult<const ColumnDescriptor*> require_column(const TableDescriptor& table, std::string_view column);

// The double-quoted name of a business table / of one of its columns; any
// name outside the descriptor is refused (UnknownTable / UnknownColumn).
StoreResult<std::string> quote_table(std::string_view table);
StoreResult<std::string> quote_column(std::string_view table, std::string_view column);

// `"<name>" <TYPE> NULL|NOT NULL[ DEFAULT <lit>][ <check>]`
std::string render_column_definition(const ColumnDescriptor& column);
// `CREATE TABLE IF NOT EXISTS "<t>" (<columns>, PRIMARY KEY ("id"));`
std::string render_table_ddl(const TableDescriptor& table);

// One row by id (deleted rows included); nullopt when the table is not in the
// descriptor (without touching the database) or no row has that id.
SqliteResult<std::optional<StoredRow>> table_rows_for_descriptor(Connection& connection,
                                                                 std::string_view table, std::string_view id);
// Reads the current row of `row` into a StoredRow, one member per descriptor
// column looked up by result-column name.
SqliteResult<StoredRow> stored_row_from_descriptor(const TableDescriptor& table, const Statement& row);
// One SQL value of a result row as JSON, by the column's descriptor (boolean
// columns read as true/false; non-finite REAL as null; text and blobs as
// UTF-8 with invalid bytes replaced by U+FFFD).
nlohmann::json stored_column_to_json(const ColumnDescriptor& column, const Statement& row, int index);

// JSON member -> SQL value for a write; arrays and objects are refused with
// UnsupportedValue naming the table and column.
StoreResult<SqlValue> json_to_sql_value(std::string_view table, std::string_view column,
                                        const nlohmann::json& value);

// Creates the schema of a new database in one transaction, ending with
// user_version 46; all or nothing.
StoreResult<void> create_fresh_schema(Connection& connection);

// The fresh schema's steps, without the transaction and the user_version
// (shared with the migrations' final checks where they apply).
SqliteResult<void> create_stock_movement_index(Connection& connection);
SqliteResult<void> create_pending_mutation_indexes(Connection& connection);
SqliteResult<void> create_relay_tables(Connection& connection);

}  // namespace tovra::store
