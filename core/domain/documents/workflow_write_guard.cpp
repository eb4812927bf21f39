#include "core/domain/documents/workflow_write_guard.h"

#include <array>

#include "core/domain/documents/document_nodes.h"
#include "core/store/json_text.h"
#include "core/store/row_operations.h"
#include "core/store/rows.h"
#include "core/store/stored_json.h"

namespace tovra::store {

namespace {

constexpr std::array<std::string_view, 5> kGuidedTables = {"shift_stock_reports", "shift_stock_report_lines",
                                                          "purchase_requisitions", "purchase_requisition_lines",
                                                          "replenishment_command_receipts"};

}  // namespace

StoreResult<std::optional<StoredRow>> company_settings_row(Store& store) {
  const BoundTable bound = TOVRA_TRY(bind_schema_table(store, "company_settings"));
  std::vector<StoredRow> rows = TOVRA_TRY(store_list_live_rows(bound));
  if (rows.empty()) return std::optional<StoredRow>();
  return std::optional<StoredRow>(std::move(rows.front()));
}

StoreResult<nlohmann::json> company_settings_document(Store& store) {
  const std::optional<StoredRow> row = TOVRA_TRY(company_settings_row(store));
  const std::string* payload = row ? json_text_member(*row, "payload") : nullptr;
  if (payload == nullptr) return nlohmann::json::object();
  JsonParseResult parsed = parse_json_limited(*payload);
  if (!parsed.ok()) return nlohmann::json::object();
  return std::move(parsed.value);
}

StoreResult<bool> requires_stock_report_before_close(Store& store) {
  const nlohmann::json settings = TOVRA_TRY(company_settings_document(store));
  const nlohmann::json& flag = json_member(json_member(settings, "pos"), "requireStockReportBeforeClose");
  return flag.is_boolean() && flag.get<bool>();
}

bool row_changes_stored_row(const StoredRow& incoming, const StoredRow& stored) {
  if (!incoming.is_object()) return false;
  for (const auto& [key, value] : incoming.items()) {
    auto kept = stored.find(key);
    if (kept == stored.end() || !json_equal_strict(value, *kept)) return true;
  }
  return false;
}

StoreResult<void> guard_direct_workflow_write(Store& store, std::string_view table, const StoredRow& row) {
  for (std::string_view guided : kGuidedTables) {
    if (table == guided) return refuse("Use the stock report or requisition action to change this record.");
  }
  if (table != "pos_shifts") return {};
  const std::string* id_text = json_text_member(row, "id");
  const std::string shift_id = id_text ? *id_text : std::string();
  const std::optional<StoredRow> stored =
      TOVRA_TRY(store_get_row(TOVRA_TRY(bind_schema_table(store, "pos_shifts")), shift_id));
  if (!stored && TOVRA_TRY(requires_stock_report_before_close(store))) {
    return refuse("Open this shift through the guided stock-report flow.");
  }
  const std::optional<StoredRow> report =
      TOVRA_TRY(store_get_row(TOVRA_TRY(bind_schema_table(store, "shift_stock_reports")), "stock-" + shift_id));
  if (report && stored && row_changes_stored_row(row, *stored)) {
    return refuse("Complete the guided stock report before changing or closing this shift.");
  }
  return {};
}

}  // namespace tovra::store
