#include "core/store/sync_rows.h"

#include "core/store/store.h"

namespace tovra::store {

void fill_required_columns(const TableDescriptor& table, StoredRow& row) {
  for (const ColumnDescriptor& column : table.columns) {
    if (column.nullable || column.default_value.has_value() || row.contains(column.name)) continue;
    const std::string name(column.name);
    if (name == "created_at" || name == "updated_at") {
      row[name] = "1970-01-01T00:00:00Z";
    } else if (name == "status") {
      row[name] = "draft";
    } else if (column.sql_type == "TEXT") {
      row[name] = "";
    } else {
      row[name] = 0;
    }
  }
}

StoreResult<StoredRow> stored_row_from_json(Store& store, std::string_view table, const nlohmann::json& row) {
  const TableDescriptor* descriptor = TOVRA_TRY(require_table(table));
  if (!row.is_object()) return refuse("Missing conversion row");
  StoredRow stored = nlohmann::json::object();
  for (const auto& [key, value] : row.items()) {
    const std::string name = snake_case_key(key);
    const ColumnDescriptor* column = descriptor->column(name);
    if (column == nullptr) continue;
    if (value.is_null() && !column->nullable) {
      stored[name] = column->sql_type == "TEXT" ? nlohmann::json("") : nlohmann::json(0);
    } else {
      stored[name] = value;
    }
  }
  stored["company_id"] = store.company_id();
  fill_required_columns(*descriptor, stored);
  return stored;
}

std::string snake_case_key(std::string_view key) {
  // Bytes of a multi-byte UTF-8 sequence are never ASCII, so a byte walk
  // copies every non-ASCII character unchanged.
  std::string out;
  out.reserve(key.size() + 4);
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') {
      out.push_back('_');
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace tovra::store
