#include "core/domain/documents/document_row_guard.h"

#include <fmt/format.h>

#include <array>

#include "core/domain/documents/document_edit_view.h"
#include "core/domain/documents/document_history.h"
#include "core/domain/documents/document_nodes.h"
#include "core/domain/quotes/quote_conversion.h"
#include "core/store/row_operations.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/sync_rows.h"

namespace tovra::store {

namespace {

using nlohmann::json;

constexpr std::string_view kResolutionRequired = "SYNC_DOCUMENT_RESOLUTION_REQUIRED";

struct LineTable {
  std::string_view table;
  std::string_view parent_column;
  std::string_view document_table;
};

constexpr std::array<LineTable, 3> kLineTables = {{
    {"sales_quote_lines", "sales_quote_id", "sales_quotes"},
    {"sales_order_lines", "sales_order_id", "sales_orders"},
    {"purchase_order_lines", "purchase_order_id", "purchase_orders"},
}};

const LineTable* line_table_of(std::string_view table) {
  for (const LineTable& line : kLineTables) {
    if (line.table == table) return &line;
  }
  return nullptr;
}

// The manifest's governed fields of a document table ("headerDefaults" or
// "lineDefaults") as column names.
std::vector<std::string> governed_columns(std::string_view document_table, std::string_view defaults_key) {
  std::vector<std::string> columns;
  const json& defaults = json_member(json_member(document_manifest(), document_table), defaults_key);
  if (defaults.is_object()) {
    for (const auto& [key, value] : defaults.items()) columns.push_back(snake_case_key(key));
  }
  return columns;
}

// Every governed column the row carries holds the stored value.
bool governed_fields_unchanged(const StoredRow& row, const StoredRow& stored, const std::vector<std::string>& columns) {
  for (const std::string& column : columns) {
    auto present = row.find(column);
    if (present == row.end()) continue;
    auto kept = stored.find(column);
    if (kept == stored.end() || !json_equal_strict(*present, *kept)) return false;
  }
  return true;
}

StoreResult<std::optional<StoredRow>> stored_row(Store& store, std::string_view table, const std::string& id) {
  const BoundTable bound = TOVRA_TRY(bind_schema_table(store, table));
  return store_get_row(bound, id);
}

std::unexpected<StoreError> resolution_required(std::string_view why = {}) {
  if (why.empty()) return refuse(std::string(kResolutionRequired));
  return refuse(fmt::format("{}: {}", kResolutionRequired, why));
}

}  // namespace

StoreResult<bool> document_has_history(Store& store, std::string_view table, std::string_view record_id) {
  return !TOVRA_TRY(load_document_heads(store, table, record_id)).empty();
}

StoreResult<void> guard_document_row_write(Store& store, std::string_view table, const StoredRow& row) {
  if (!row.is_object() || row.empty()) return {};
  const std::string* id = json_text_member(row, "id");

  // 1. A converted quote keeps the status its conversion gave it.
  if (table == "sales_quotes" && row.contains("status") && !json_text_is(row["status"], "accepted") && id) {
    if (TOVRA_TRY(read_quote_conversion_body(store, *id))) {
      return refuse("Converted quote status is fixed by its authoritative result");
    }
  }
  // 2. The quote locks.
  if (id) TOVRA_TRY(quote_conversion_pending_guard(store, table, *id));

  const LineTable* line = line_table_of(table);
  std::optional<StoredRow> stored_line;
  if (line && id) stored_line = TOVRA_TRY(stored_row(store, table, *id));
  const std::string parent_column(line ? line->parent_column : std::string_view());

  // 3. A line does not move into an enrolled document.
  if (line && id) {
    if (const std::string* parent = json_text_member(row, parent_column);
        parent && TOVRA_TRY(document_has_history(store, line->document_table, *parent)) && stored_line &&
        !json_text_is(json_member(*stored_line, parent_column), *parent)) {
      return resolution_required("child cannot be moved into enrolled document");
    }
  }
  // 4. Nor out of one, nor is it deleted from one, by a row write.
  if (line && id && stored_line) {
    const std::string* stored_parent = json_text_member(*stored_line, parent_column);
    if (TOVRA_TRY(document_has_history(store, line->document_table, stored_parent ? *stored_parent : ""))) {
      for (const char* column : {parent_column.c_str(), "deleted_at"}) {
        if (row.contains(column) && !json_equal_strict(row[column], json_member(*stored_line, column))) {
          return resolution_required("change child membership through its document");
        }
      }
    }
  }
  // 5. Governed fields of an enrolled document keep their values.
  if (!id) return {};
  if (is_document_table(table)) {
    if (!TOVRA_TRY(document_has_history(store, table, *id))) return {};
    const std::optional<StoredRow> stored = TOVRA_TRY(stored_row(store, table, *id));
    if (!stored) return refuse("Missing enrolled document");
    if (!governed_fields_unchanged(row, *stored, governed_columns(table, "headerDefaults"))) {
      return resolution_required();
    }
    return {};
  }
  if (line) {
    const std::string* parent = json_text_member(row, parent_column);
    if (!parent && stored_line) parent = json_text_member(*stored_line, parent_column);
    if (!parent || !TOVRA_TRY(document_has_history(store, line->document_table, *parent))) return {};
    if (!stored_line) return resolution_required("new child requires aggregate save");
    if (!governed_fields_unchanged(row, *stored_line, governed_columns(line->document_table, "lineDefaults"))) {
      return resolution_required();
    }
  }
  return {};
}

}  // namespace tovra::store
