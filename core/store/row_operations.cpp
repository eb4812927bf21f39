#include "core/store/row_operations.h"

#include <fmt/format.h>

#include <vector>

#include "core/store/store.h"

namespace tovra::store {

StoreResult<BoundTable> bind_schema_table(Store& store, std::string_view table) {
  const TableDescriptor* descriptor = TOVRA_TRY(require_table(table));
  return BoundTable{&store, descriptor};
}

StoreResult<std::optional<StoredRow>> store_get_row(const BoundTable& bound, std::string_view id) {
  return TOVRA_TRY(table_rows_for_descriptor(bound.store->connection(), bound.table->name, id));
}

StoreResult<void> store_save_row_checked(const BoundTable& bound, const StoredRow& row) {
  Store& store = *bound.store;
  const TableDescriptor& table = *bound.table;
  const std::string table_name(table.name);
  if (!row.is_object()) return refuse(fmt::format("A {} row must be a JSON object.", table_name));
  const nlohmann::json& id = row.contains("id") ? row["id"] : nlohmann::json();
  if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
    return refuse(fmt::format("A {} row needs a text id.", table_name));
  }
  if (auto company = row.find("company_id");
      company != row.end() && !(company->is_string() && *company == store.company_id())) {
    return refuse("Row belongs to another business.");
  }

  std::vector<std::string> columns;
  std::vector<SqlValue> values;
  for (const auto& [name, value] : row.items()) {
    const ColumnDescriptor* column = TOVRA_TRY(require_column(table, name));
    columns.push_back(quote_identifier(column->name));
    StoreResult<SqlValue> converted = json_to_sql_value(table_name, name, value);
    if (!converted) return std::unexpected(std::move(converted).error());
    values.emplace_back(std::move(*converted));
  }

  Connection& connection = store.connection();
  const std::string quoted_table = quote_identifier(table.name);
  const bool exists = TOVRA_TRY(connection.query_int64(
                          fmt::format("SELECT EXISTS(SELECT 1 FROM {} WHERE \"id\" = ?1)", quoted_table),
                          {id.get<std::string>()})) != 0;
  std::string sql;
  if (exists) {
    // Only the carried columns change, so a partial row updates in place.
    std::vector<std::string> sets;
    for (std::size_t i = 0; i < columns.size(); ++i) sets.push_back(fmt::format("{} = ?{}", columns[i], i + 1));
    sql = fmt::format("UPDATE {} SET {} WHERE \"id\" = ?{}", quoted_table, fmt::join(sets, ", "), columns.size() + 1);
    values.emplace_back(id.get<std::string>());
  } else {
    std::vector<std::string> placeholders;
    for (std::size_t i = 0; i < columns.size(); ++i) placeholders.push_back(fmt::format("?{}", i + 1));
    sql = fmt::format("INSERT INTO {} ({}) VALUES ({})", quoted_table, fmt::join(columns, ", "),
                      fmt::join(placeholders, ", "));
  }
  Statement statement = TOVRA_TRY(connection.prepare(sql));
  statement.bind_values(values);
  TOVRA_TRY(statement.run());
  store_mark_table_changed(store, table.name);
  return {};
}

}  // namespace tovra::store
