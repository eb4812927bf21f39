#include "app/native/write_wiring.h"

#include <array>
#include <cctype>

namespace tovra::app::native {

namespace {

constexpr std::array<std::string_view, 29> kTerminalWritable = {
    "products",
    "customers",
    "suppliers",
    "product_categories",
    "sales_orders",
    "sales_order_lines",
    "stock_movements",
    "customer_payments",
    "digital_receipt_deliveries",
    "pos_shifts",
    "cash_movements",
    "loyalty_accounts",
    "loyalty_transactions",
    "restaurant_areas",
    "restaurant_tables",
    "restaurant_table_states",
    "restaurant_orders",
    "restaurant_order_lines",
    "restaurant_kitchen_items",
    "reservations",
    "invoices",
    "time_entries",
    "sales_order_revisions",
    "audit_logs",
    "shift_stock_reports",
    "shift_stock_report_lines",
    "purchase_requisitions",
    "purchase_requisition_lines",
    "replenishment_command_receipts",
};

bool isTableChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

const std::shared_ptr<const WriteWiring>& businessWrites() {
  static const std::shared_ptr<const WriteWiring> w = std::make_shared<BusinessWrites>();
  return w;
}
const std::shared_ptr<const WriteWiring>& deviceSettingsWrites() {
  static const std::shared_ptr<const WriteWiring> w = std::make_shared<DeviceSettingsWrites>();
  return w;
}
const std::shared_ptr<const WriteWiring>& credentialWrites() {
  static const std::shared_ptr<const WriteWiring> w = std::make_shared<CredentialWrites>();
  return w;
}
const std::shared_ptr<const WriteWiring>& plainWrites() {
  static const std::shared_ptr<const WriteWiring> w = std::make_shared<WriteWiring>();
  return w;
}

std::function<std::string()> HubManagedWrite::describe = [] { return std::string(HubManagedWrite::kDefaultText); };

HubManagedWrite::HubManagedWrite()
    : WriteRefused(std::string()), text_(describe ? describe() : std::string(kDefaultText)) {}

bool isTerminalWritable(std::string_view table) {
  for (auto t : kTerminalWritable) {
    if (t == table) return true;
  }
  return false;
}

std::optional<std::string> hubManagedTableIn(std::string_view text) {
  constexpr std::string_view marker = "LAN_HUB_MANAGED: ";
  for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    size_t begin = at + marker.size();
    size_t end = begin;
    while (end < text.size() && isTableChar(text[end])) ++end;
    if (end > begin) return std::string(text.substr(begin, end - begin));
  }
  return std::nullopt;
}

}  // namespace tovra::app::native
