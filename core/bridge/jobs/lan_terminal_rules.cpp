#include "core/bridge/jobs/lan_terminal_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/store/row_operations.h"
#include "core/store/text.h"

namespace tovra::bridge {

namespace {

constexpr std::string_view kInvoiceSuffix = "-inv";

// A till's credit sale: terms that read "POS credit" once trimmed.
bool is_pos_credit_terms(std::string_view terms) { return store::trim_unicode_whitespace(terms) == "POS credit"; }

Error invoice_refusal() { return Error(std::string(kLanInvoiceRefusal)); }

}  // namespace

Result<void> check_lan_terminal_table(bool lan_terminal, std::string_view table, bool business_write) {
  if (!lan_terminal || !business_write) return {};
  if (std::ranges::find(kLanTerminalLocalTables, table) != kLanTerminalLocalTables.end()) return {};
  return std::unexpected(Error(fmt::format("{}: {} is managed on the main device.", kLanHubManagedCode, table)));
}

Result<void> check_lan_invoice_write(OpenWorkspace& workspace, std::string_view table,
                                     const nlohmann::json& row, bool business_write, LanInvoiceWriteForm form) {
  if (table != "invoices" || !workspace.lan_terminal || !business_write) return {};
  // A terminal never deletes an invoice, not even its own.
  if (form == LanInvoiceWriteForm::Delete) return std::unexpected(invoice_refusal());
  if (!row.is_object()) return std::unexpected(invoice_refusal());

  auto deleted_at = row.find("deleted_at");
  if (deleted_at != row.end() && !deleted_at->is_null()) return std::unexpected(invoice_refusal());

  auto id = row.find("id");
  if (id == row.end() || !id->is_string()) return std::unexpected(invoice_refusal());
  const std::string& id_text = id->get_ref<const std::string&>();
  if (id_text.size() <= kInvoiceSuffix.size() || !id_text.ends_with(kInvoiceSuffix))
    return std::unexpected(invoice_refusal());
  std::string_view sale_id = std::string_view(id_text).substr(0, id_text.size() - kInvoiceSuffix.size());

  auto sales_order_id = row.find("sales_order_id");
  if (sales_order_id == row.end() || !sales_order_id->is_string() ||
      sales_order_id->get_ref<const std::string&>() != sale_id)
    return std::unexpected(invoice_refusal());

  auto bound = store::bind_schema_table(*workspace.store, "sales_orders");
  if (!bound) return std::unexpected(Error(bound.error()));
  auto sale = store::store_get_row(*bound, sale_id);
  if (!sale) return std::unexpected(Error(sale.error()));
  if (!sale->has_value()) return std::unexpected(invoice_refusal());
  auto terms = (*sale)->find("terms");
  if (terms == (*sale)->end() || !terms->is_string() || !is_pos_credit_terms(terms->get_ref<const std::string&>()))
    return std::unexpected(invoice_refusal());
  return {};
}

}  // namespace tovra::bridge
