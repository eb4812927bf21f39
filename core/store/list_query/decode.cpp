#include "core/store/list_query/decode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/store/schema.h"
#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store::list_query {

void DecodedRows::reverse() {
  std::reverse(rows.begin(), rows.end());
  std::reverse(facts.begin(), facts.end());
  std::reverse(keys.begin(), keys.end());
  std::reverse(stubs.begin(), stubs.end());
  std::reverse(cursors.begin(), cursors.end());
}

nlohmann::json column_value_to_json(const Statement& row, int index) {
  switch (row.column_type(index)) {
    case SQLITE_INTEGER:
      return row.column_int64(index);
    case SQLITE_FLOAT: {
      const double v = row.column_double(index);
      if (!std::isfinite(v)) return nullptr;
      return v;
    }
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), index));
      const int n = sqlite3_column_bytes(row.handle(), index);
      return utf8_lossy(std::string_view(p ? p : "", p ? static_cast<std::size_t>(n) : 0));
    }
    default:
      return nullptr;
  }
}

ListOutcome<DecodedRows> decode_list_rows(Store& store, const ListQuery& query, const SqlFragment& statement,
                                          std::size_t order_key_count) {
  const ListDefinition& list = *query.list;
  const TableDescriptor* table = schema_table_by_name(list.base_table);
  if (table == nullptr) return std::unexpected(StoreError::unknown_table(std::string(list.base_table)).text());

  auto prepared = store.connection().cached(statement.text);
  if (!prepared) return std::unexpected(prepared.error().message);
  Statement& stmt = *prepared;
  LQ_TRY(bind_fragment(stmt, statement));

  auto column = [&](const std::string& name) -> ListOutcome<int> {
    const int index = stmt.column_index(name);
    if (index < 0) return std::unexpected(fmt::format("Invalid column name: {}", name));
    return index;
  };
  std::vector<int> row_columns;  // result column of each descriptor column
  std::vector<int> fact_columns;
  std::vector<int> key_columns;
  int group_column = -1;
  bool resolved = false;

  DecodedRows out;
  while (true) {
    auto step = stmt.step();
    if (!step) return std::unexpected(step.error().message);
    if (!*step) break;
    if (!resolved) {
      // Columns are found by name once per statement; every row has the same.
      for (const auto& c : table->columns) row_columns.push_back(LQ_TRY(column(std::string(c.name))));
      for (std::size_t n = 0; n < list.facts.size(); ++n) fact_columns.push_back(LQ_TRY(column(fmt::format("lq_f{}", n))));
      for (std::size_t n = 0; n < order_key_count; ++n) key_columns.push_back(LQ_TRY(column(fmt::format("lq_k{}", n))));
      group_column = LQ_TRY(column("lq_g"));
      resolved = true;
    }
    StoredRow stored = nlohmann::json::object();
    for (std::size_t i = 0; i < row_columns.size(); ++i) {
      stored[std::string(table->columns[i].name)] = stored_column_to_json(table->columns[i], stmt, row_columns[i]);
    }
    out.rows.push_back(std::move(stored));
    nlohmann::json facts = nlohmann::json::object();
    for (std::size_t n = 0; n < fact_columns.size(); ++n) {
      facts[std::string(list.facts[n].name)] = column_value_to_json(stmt, fact_columns[n]);
    }
    out.facts.push_back(std::move(facts));
    nlohmann::json key = column_value_to_json(stmt, group_column);
    const bool stub = key.is_string() && std::find(query.collapsed.begin(), query.collapsed.end(),
                                                   key.get_ref<const std::string&>()) != query.collapsed.end();
    out.keys.push_back(std::move(key));
    out.stubs.push_back(stub);
    std::vector<nlohmann::json> cursor;
    cursor.reserve(key_columns.size());
    for (int index : key_columns) cursor.push_back(column_value_to_json(stmt, index));
    out.cursors.push_back(std::move(cursor));
  }
  return out;
}

}  // namespace tovra::store::list_query
