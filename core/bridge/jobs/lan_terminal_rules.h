#pragma once
// What a LAN terminal of a hub may still write itself. On a terminal most
// business tables are managed on the hub (the main device); the app's own
// business writes there pass two rules, each refusing with a text that
// starts with the code LAN_HUB_MANAGED. Neither rule applies on a device that
// is not a LAN terminal, nor to writes that are not business writes (the
// device's own credentials, replicated rows).

#include <array>
#include <string_view>

#include "core/bridge/registry.h"
#include "core/bridge/result.h"

namespace tovra::bridge {

inline constexpr std::string_view kLanHubManagedCode = "LAN_HUB_MANAGED";
inline constexpr std::string_view kLanInvoiceRefusal =
    "LAN_HUB_MANAGED: invoices other than a till's own credit sale's are managed on the main device.";

// The tables a LAN terminal writes locally (whole names, exact bytes).
inline constexpr std::array<std::string_view, 29> kLanTerminalLocalTables = {
    // catalogue and parties
    "products", "product_categories", "customers", "suppliers",
    // till sales
    "sales_orders", "sales_order_lines", "sales_order_revisions", "customer_payments", "invoices",
    "digital_receipt_deliveries",
    // stock and cash
    "stock_movements", "cash_movements", "pos_shifts", "time_entries", "audit_logs",
    // loyalty
    "loyalty_accounts", "loyalty_transactions",
    // restaurant
    "restaurant_areas", "restaurant_tables", "restaurant_table_states", "restaurant_orders",
    "restaurant_order_lines", "restaurant_kitchen_items", "reservations",
    // replenishment
    "shift_stock_reports", "shift_stock_report_lines", "purchase_requisitions", "purchase_requisition_lines",
    "replenishment_command_receipts"};

// Passes unless the device is a LAN terminal, the write is a business write
// and the table is not one of kLanTerminalLocalTables; then refuses with
// "LAN_HUB_MANAGED: <table> is managed on the main device.".
Result<void> check_lan_terminal_table(bool lan_terminal, std::string_view table, bool business_write);

// How the invoice rule sees the write: a save examines the submitted row; a
// deletion (delete_row) is refused outright.
enum class LanInvoiceWriteForm { Row, Delete };

// Applies only to business writes of exactly `invoices` on a LAN terminal:
// the one invoice a terminal may write is the live invoice "<sale id>-inv" of
// its own sale with the POS credit terms, whose sales_order_id names that
// sale. Answers kLanInvoiceRefusal otherwise, or the store's text when the
// sales order cannot be read. `row` is ignored for a deletion.
Result<void> check_lan_invoice_write(OpenWorkspace& workspace, std::string_view table,
                                     const nlohmann::json& row, bool business_write, LanInvoiceWriteForm form);

}  // namespace tovra::bridge
