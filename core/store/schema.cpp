#include "core/store/schema.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/store/authority_schema.h"
#include "core/store/column_refresh.h"
#include "core/store/lookup_indexes.h"
#include "core/store/search.h"
#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store {

const ColumnDescriptor* TableDescriptor::column(std::string_view column_name) const {
  for (const auto& c : columns) {
    if (c.name == column_name) return &c;
  }
  return nullptr;
}

const TableDescriptor* schema_table_by_name(std::string_view name) {
  for (const auto& t : business_tables()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

StoreResult<const TableDescriptor*> require_table(std::string_view name) {
  const auto* table = schema_table_by_name(name);
  if (table == nullptr) return std::unexpected(StoreError::unknown_table(std::string(name)));
  return table;
}

StoreResult<const ColumnDescriptor*> require_column(const TableDescriptor& table, std::string_view column) {
  const auto* c = table.column(column);
  if (c == nullptr)
    return std::unexpected(StoreError::unknown_column(std::string(table.name), std::string(column)));
  return c;
}

StoreResult<std::string> quote_table(std::string_view table) {
  auto t = TOVRA_TRY(require_table(table));
  return quote_identifier(t->name);
}

StoreResult<std::string> quote_column(std::string_view table, std::string_view column) {
  auto t = TOVRA_TRY(require_table(table));
  auto c = TOVRA_TRY(require_column(*t, column));
  return quote_identifier(c->name);
}

std::string render_column_definition(const ColumnDescriptor& column) {
  std::string out;
  out += '"';
  out += column.name;
  out += "\" ";
  out += column.sql_type;
  out += column.nullable ? " NULL" : " NOT NULL";
  if (column.default_value) {
    out += " DEFAULT ";
    out += *column.default_value;
  }
  if (column.check) {
    out += ' ';
    out += *column.check;
  }
  return out;
}

std::string render_table_ddl(const TableDescriptor& table) {
  std::string parts;
  for (const auto& c : table.columns) {
    parts += render_column_definition(c);
    parts += ", ";
  }
  parts += "PRIMARY KEY (";
  for (std::size_t i = 0; i < table.primary_key.size(); ++i) {
    if (i > 0) parts += ", ";
    parts += '"';
    parts += table.primary_key[i];
    parts += '"';
  }
  parts += ')';
  return fmt::format("CREATE TABLE IF NOT EXISTS \"{}\" ({});", table.name, parts);
}

nlohmann::json stored_column_to_json(const ColumnDescriptor& column, const Statement& row, int index) {
  switch (row.column_type(index)) {
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_INTEGER: {
      const auto v = row.column_int64(index);
      if (column.is_boolean()) return v != 0;
      return v;
    }
    case SQLITE_FLOAT: {
      const double v = row.column_double(index);
      if (!std::isfinite(v)) return nullptr;
      return v;
    }
    default: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(row.handle(), index));
      const int n = sqlite3_column_bytes(row.handle(), index);
      return utf8_lossy(std::string_view(p ? p : "", p ? static_cast<std::size_t>(n) : 0));
    }
  }
}

SqliteResult<StoredRow> stored_row_from_descriptor(const TableDescriptor& table, const Statement& row) {
  StoredRow out = nlohmann::json::object();
  for (const auto& c : table.columns) {
    const int index = row.column_index(c.name);
    if (index < 0)
      return std::unexpected(sqlite_error(SQLITE_RANGE, fmt::format("Invalid column name: {}", c.name)));
    out[std::string(c.name)] = stored_column_to_json(c, row, index);
  }
  return out;
}

SqliteResult<std::optional<StoredRow>> table_rows_for_descriptor(Connection& connection,
                                                                 std::string_view table,
                                                                 std::string_view id) {
  const auto* descriptor = schema_table_by_name(table);
  if (descriptor == nullptr) return std::optional<StoredRow>();
  auto stmt =
      TOVRA_TRY(connection.cached(fmt::format("SELECT * FROM \"{}\" WHERE \"id\" = ?1", descriptor->name)));
  stmt.bind(1, id);
  const bool has_row = TOVRA_TRY(stmt.step());
  if (!has_row) return std::optional<StoredRow>();
  auto row = TOVRA_TRY(stored_row_from_descriptor(*descriptor, stmt));
  return std::optional<StoredRow>(std::move(row));
}

StoreResult<SqlValue> json_to_sql_value(std::string_view table, std::string_view column,
                                        const nlohmann::json& value) {
  using T = nlohmann::json::value_t;
  switch (value.type()) {
    case T::null:
    case T::discarded:
      return SqlValue(nullptr);
    case T::boolean:
      return SqlValue(std::int64_t{value.get<bool>() ? 1 : 0});
    case T::number_integer:
      return SqlValue(value.get<std::int64_t>());
    case T::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return SqlValue(static_cast<std::int64_t>(u));
      }
      return SqlValue(static_cast<double>(u));
    }
    case T::number_float:
      return SqlValue(value.get<double>());
    case T::string:
      return SqlValue(value.get<std::string>());
    default:
      return std::unexpected(StoreError::unsupported_value(std::string(table), std::string(column)));
  }
}

SqliteResult<void> create_stock_movement_index(Connection& connection) {
  return connection.exec(
      "CREATE INDEX IF NOT EXISTS \"stock_movements_by_product\" ON \"stock_movements\" (\"company_id\", "
      "\"product_id\")");
}

SqliteResult<void> create_pending_mutation_indexes(Connection& connection) {
  return connection.exec(
      "CREATE INDEX IF NOT EXISTS \"pending_mutations_by_company_sequence\" ON \"pending_mutations\" "
      "(\"company_id\", \"sequence\");"
      "CREATE INDEX IF NOT EXISTS \"pending_mutations_by_sequence\" ON \"pending_mutations\" "
      "(\"sequence\");");
}

SqliteResult<void> create_relay_tables(Connection& connection) {
  return connection.exec(
      "CREATE TABLE IF NOT EXISTS online_order_inbox ("
      "envelope_id TEXT NOT NULL PRIMARY KEY, event_seq INTEGER NOT NULL, outcome TEXT NOT NULL, reason TEXT "
      "NULL, "
      "order_id TEXT NULL, order_table TEXT NULL, received_at TEXT NOT NULL, applied_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS online_order_status_outbox ("
      "id TEXT NOT NULL PRIMARY KEY, envelope_id TEXT NOT NULL, order_id TEXT NOT NULL, seq INTEGER NOT "
      "NULL, "
      "stage TEXT NOT NULL, payload TEXT NOT NULL, created_at TEXT NOT NULL, sent_at TEXT NULL, "
      "UNIQUE (envelope_id, seq));"
      "CREATE TABLE IF NOT EXISTS online_shop_config ("
      "section TEXT NOT NULL PRIMARY KEY, rev INTEGER NOT NULL DEFAULT 0, value TEXT NOT NULL, "
      "pending_value TEXT NULL, pending_base_rev INTEGER NULL, edited_at TEXT NULL);"
      "CREATE TABLE IF NOT EXISTS relay_state (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);");
}

StoreResult<void> create_fresh_schema(Connection& connection) {
  auto transaction = TOVRA_TRY(Transaction::begin(connection));
  for (const auto& table : business_tables()) TOVRA_TRY(connection.exec(render_table_ddl(table)));
  TOVRA_TRY(ensure_workspace_search_index(connection));
  TOVRA_TRY(create_stock_movement_index(connection));
  TOVRA_TRY(ensure_lookup_indexes(connection));
  TOVRA_TRY(create_pending_mutation_indexes(connection));
  TOVRA_TRY(create_relay_tables(connection));
  TOVRA_TRY(ensure_column_refresh_table(connection));
  TOVRA_TRY(maintain_authority_schema(connection));
  TOVRA_TRY(connection.set_user_version(SCHEMA_VERSION));
  TOVRA_TRY(transaction.commit());
  return {};
}

}  // namespace tovra::store
