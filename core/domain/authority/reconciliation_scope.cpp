#include "core/domain/authority/reconciliation_scope.h"

#include <nlohmann/json.hpp>
#include <set>

namespace tovra::store {

namespace {

// Kept as the contract is published: CR LF line ends, two-space indentation.
constexpr std::string_view kContract =
    "{\r\n"
    "  \"version\": 1,\r\n"
    "  \"common\": [\r\n"
    "    \"operation_authorities\",\r\n"
    "    \"approval_policies\",\r\n"
    "    \"company_settings\",\r\n"
    "    \"users\",\r\n"
    "    \"memberships\",\r\n"
    "    \"sync_tombstones\",\r\n"
    "    \"sync_field_events\",\r\n"
    "    \"sync_document_events\",\r\n"
    "    \"sync_document_conversions\",\r\n"
    "    \"sync_quote_reviews\"\r\n"
    "  ],\r\n"
    "  \"families\": {\r\n"
    "    \"stock\": [\r\n"
    "      \"products\",\r\n"
    "      \"locations\",\r\n"
    "      \"stock_movements\",\r\n"
    "      \"inventory_balances\",\r\n"
    "      \"backoffice_operation_receipts\",\r\n"
    "      \"shipments\",\r\n"
    "      \"shipment_lines\"\r\n"
    "    ],\r\n"
    "    \"replenishment\": [\r\n"
    "      \"products\",\r\n"
    "      \"suppliers\",\r\n"
    "      \"locations\",\r\n"
    "      \"replenishment_command_receipts\",\r\n"
    "      \"purchase_orders\",\r\n"
    "      \"purchase_order_lines\",\r\n"
    "      \"purchase_requisitions\",\r\n"
    "      \"purchase_requisition_lines\",\r\n"
    "      \"shift_stock_reports\",\r\n"
    "      \"shift_stock_report_lines\"\r\n"
    "    ],\r\n"
    "    \"expense\": [\r\n"
    "      \"expenses\",\r\n"
    "      \"expense_payments\",\r\n"
    "      \"expense_evidence\",\r\n"
    "      \"expense_categories\",\r\n"
    "      \"expense_command_receipts\",\r\n"
    "      \"cash_movements\"\r\n"
    "    ],\r\n"
    "    \"settlement\": [\r\n"
    "      \"sales_orders\",\r\n"
    "      \"sales_order_lines\",\r\n"
    "      \"invoices\",\r\n"
    "      \"backoffice_operation_receipts\",\r\n"
    "      \"customer_payments\",\r\n"
    "      \"supplier_payments\",\r\n"
    "      \"cash_movements\",\r\n"
    "      \"customers\",\r\n"
    "      \"suppliers\"\r\n"
    "    ]\r\n"
    "  },\r\n"
    "  \"embedded_resources\": {\r\n"
    "    \"shipment_lines\": \"shipments\",\r\n"
    "    \"purchase_order_lines\": \"purchase_orders\",\r\n"
    "    \"sales_order_lines\": \"sales_orders\"\r\n"
    "  },\r\n"
    "  \"projection_resources\": {\r\n"
    "    \"expenses\": \"expense_command_receipts\",\r\n"
    "    \"expense_categories\": \"expense_command_receipts\",\r\n"
    "    \"expense_payments\": \"expense_command_receipts\",\r\n"
    "    \"expense_evidence\": \"expense_command_receipts\",\r\n"
    "    \"purchase_requisitions\": \"replenishment_command_receipts\",\r\n"
    "    \"purchase_requisition_lines\": \"replenishment_command_receipts\",\r\n"
    "    \"shift_stock_reports\": \"replenishment_command_receipts\",\r\n"
    "    \"shift_stock_report_lines\": \"replenishment_command_receipts\"\r\n"
    "  }\r\n"
    "}\r\n";

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The text a mapping object gives for `name`, when it gives a text.
const std::string* mapped_text(const nlohmann::json* mapping, const std::string& name) {
  if (mapping == nullptr) return nullptr;
  const nlohmann::json* target = member(*mapping, name);
  return target != nullptr && target->is_string() ? &target->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::string_view reconciliation_scope_contract() { return kContract; }

StoreResult<std::vector<std::string>> parse_reconciliation_scope(std::string_view family,
                                                                 bool include_tables) {
  return parse_reconciliation_scope_from(kContract, family, include_tables);
}

StoreResult<std::vector<std::string>> parse_reconciliation_scope_from(std::string_view contract,
                                                                      std::string_view family,
                                                                      bool include_tables) {
  nlohmann::json doc = nlohmann::json::parse(contract, nullptr, false);
  if (doc.is_discarded()) return refuse("The reconciliation scope contract is unreadable.");
  const nlohmann::json* families = member(doc, "families");
  const nlohmann::json* entries = families != nullptr ? member(*families, family) : nullptr;
  if (entries == nullptr || !entries->is_array()) return refuse("Unknown operation family.");
  const nlohmann::json* common = member(doc, "common");
  if (common == nullptr || !common->is_array()) return refuse("Missing common reconciliation scope.");

  const nlohmann::json* embedded = member(doc, "embedded_resources");
  const nlohmann::json* projected = member(doc, "projection_resources");
  std::set<std::string> names;
  for (const nlohmann::json* list : {common, entries}) {
    for (const nlohmann::json& entry : *list) {
      if (!entry.is_string()) return refuse("Invalid reconciliation resource.");
      const auto& name = entry.get_ref<const std::string&>();
      if (const std::string* to = mapped_text(embedded, name)) {
        names.insert(*to);
      } else if (const std::string* to = mapped_text(projected, name)) {
        names.insert(*to);
      } else {
        names.insert(name);
      }
    }
  }
  if (include_tables) {
    for (const nlohmann::json* list : {common, entries}) {
      for (const nlohmann::json& entry : *list) names.insert(entry.get<std::string>());
    }
  }
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace tovra::store
