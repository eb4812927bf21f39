#include "core/store/migrations.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "core/store/authority_schema.h"
#include "core/store/column_refresh.h"
#include "core/store/functions.h"
#include "core/store/lookup_indexes.h"
#include "core/store/schema.h"
#include "core/store/search.h"
#include "core/store/store.h"
#include "core/store/text.h"

namespace tovra::store {

namespace {

using K = MigrationStep::Kind;

constexpr MigrationStep kSteps[] = {
    {1, 1, K::CreateTable, "app_users"},
    {1, 1, K::CreateTable, "local_credentials"},
    {1, 3, K::CreateTable, "pending_mutations"},
    {1, 4, K::CreateTable, "pos_shifts"},
    {1, 4, K::CreateTable, "cash_movements"},
    {1, 5, K::CreateTable, "loyalty_accounts"},
    {1, 5, K::CreateTable, "loyalty_transactions"},
    {1, 6, K::CreateTable, "time_entries"},
    {1, 7, K::CreateTable, "shipments"},
    {1, 8, K::CreateTable, "sales_order_revisions"},
    {1, 9, K::CreateTable, "restaurant_areas"},
    {1, 9, K::CreateTable, "restaurant_tables"},
    {1, 9, K::CreateTable, "restaurant_table_states"},
    {1, 9, K::CreateTable, "restaurant_orders"},
    {1, 9, K::CreateTable, "restaurant_order_lines"},
    {1, 9, K::CreateTable, "restaurant_kitchen_items"},
    {1, 10, K::AddColumn, "sales_orders", "terms"},
    {1, 11, K::AddColumn, "sales_orders", "customer_reference"},
    {1, 12, K::AddColumn, "sales_order_lines", "discount_type"},
    {1, 12, K::AddColumn, "sales_order_lines", "discount_value"},
    {1, 12, K::AddColumn, "purchase_order_lines", "discount_type"},
    {1, 12, K::AddColumn, "purchase_order_lines", "discount_value"},
    {1, 13, K::CreateTable, "product_images"},
    {1, 14, K::CreateTable, "tax_codes"},
    {1, 14, K::AddColumn, "sales_orders", "tax_code_id"},
    {10, 15, K::AddColumn, "restaurant_order_lines", "modifier_labels"},
    {1, 16, K::AddColumn, "sales_orders", "valid_until"},
    {1, 16, K::AddColumn, "purchase_orders", "ship_to_location_id"},
    {1, 16, K::AddColumn, "purchase_orders", "tax_code_id"},
    {1, 16, K::AddColumn, "stock_movements", "sublocation_id"},
    {1, 17, K::SearchIndex},
    {1, 19, K::AddColumn, "sales_orders", "sales_rep_id"},
    {1, 20, K::AddColumn, "customer_payments", "currency"},
    {1, 20, K::AddColumn, "customer_payments", "evidence_source"},
    {1, 20, K::AddColumn, "customer_payments", "provider_label"},
    {1, 20, K::AddColumn, "customer_payments", "card_last_four"},
    {1, 20, K::AddColumn, "customer_payments", "lifecycle_status"},
    {1, 20, K::AddColumn, "customer_payments", "recorded_by_user_id"},
    {1, 20, K::AddColumn, "customer_payments", "recorded_by"},
    {1, 20, K::AddColumn, "customer_payments", "original_payment_id"},
    {1, 20, K::AddColumn, "customer_payments", "voided_at"},
    {1, 20, K::AddColumn, "customer_payments", "voided_by_user_id"},
    {1, 20, K::AddColumn, "customer_payments", "voided_by"},
    {1, 20, K::CreateTable, "digital_receipt_deliveries"},
    {1, 20, K::CreateTable, "pos_approval_requests"},
    {1, 21, K::CreateTable, "reservations"},
    {1, 22, K::CreateTable, "shift_stock_reports"},
    {1, 22, K::CreateTable, "shift_stock_report_lines"},
    {1, 22, K::CreateTable, "purchase_requisitions"},
    {1, 22, K::CreateTable, "purchase_requisition_lines"},
    {1, 22, K::CreateTable, "replenishment_command_receipts"},
    {1, 23, K::CreateTable, "expense_categories"},
    {1, 23, K::CreateTable, "expenses"},
    {1, 23, K::CreateTable, "expense_payments"},
    {1, 23, K::CreateTable, "expense_evidence"},
    {1, 23, K::CreateTable, "expense_command_receipts"},
    {1, 24, K::CreateTable, "approval_policies"},
    {1, 24, K::CreateTable, "operation_authorities"},
    {21, 24, K::AddColumn, "pos_approval_requests", "request_kind"},
    {21, 24, K::AddColumn, "pos_approval_requests", "channel"},
    {21, 24, K::AddColumn, "pos_approval_requests", "policy_version"},
    {21, 24, K::AddColumn, "pos_approval_requests", "authority"},
    {21, 24, K::AddColumn, "pos_approval_requests", "target_revision"},
    {21, 24, K::AddColumn, "pos_approval_requests", "evidence_ids"},
    {21, 24, K::AddColumn, "pos_approval_requests", "execution_receipt_id"},
    {21, 24, K::AddColumn, "pos_approval_requests", "execution_status"},
    {1, 26, K::CreateTable, "inventory_balances"},
    {25, 26, K::AddColumn, "operation_authorities", "authority_incarnation"},
    {21, 27, K::AddColumn, "pos_approval_requests", "location_id"},
    {21, 27, K::AddColumn, "pos_approval_requests", "request_reason"},
    {21, 27, K::AddColumn, "pos_approval_requests", "authority_epoch"},
    {21, 28, K::AddColumn, "pos_approval_requests", "policy_context_json"},
    {1, 29, K::CreateTable, "backoffice_operation_receipts"},
    {1, 30, K::EnsureColumn, "customer_payments", "allocations_json"},
    {1, 30, K::EnsureColumn, "supplier_payments", "allocations_json"},
    {1, 30, K::EnsureColumn, "supplier_payments", "voided_at"},
    {1, 30, K::EnsureColumn, "supplier_payments", "voided_by_user_id"},
    {1, 30, K::EnsureColumn, "supplier_payments", "voided_by"},
    {1, 31, K::EnsureColumn, "products", "sell_at_pos"},
    {1, 31, K::EnsureColumn, "products", "recipe_mode"},
    {1, 31, K::EnsureColumn, "products", "recipe_yield"},
    {1, 31, K::CreateTable, "product_bom_components"},
    {1, 32, K::EnsureColumn, "restaurant_orders", "promised_at"},
    {1, 32, K::EnsureColumn, "restaurant_orders", "wanted_at"},
    {1, 32, K::EnsureColumn, "restaurant_orders", "rider_name"},
    {1, 33, K::EnsureColumn, "product_categories", "color"},
    {1, 33, K::EnsureColumn, "product_categories", "icon"},
    {1, 34, K::EnsureColumn, "restaurant_orders", "delivery_fee_taxed"},
    {1, 35, K::CreateTable, "price_levels"},
    {1, 35, K::CreateTable, "product_units"},
    {1, 35, K::CreateTable, "product_prices"},
    {1, 35, K::EnsureColumn, "products", "unit_plural"},
    {1, 35, K::EnsureColumn, "products", "stock_unit_id"},
    {1, 35, K::EnsureColumn, "sales_orders", "price_level_id"},
#define TOVRA_UNIT_PRICE_COLUMNS(table)                                                                    \
  {1, 35, K::EnsureColumn, table, "product_unit_id"}, {1, 35, K::EnsureColumn, table, "unit_name"},        \
      {1, 35, K::EnsureColumn, table, "unit_factor"}, {1, 35, K::EnsureColumn, table, "price_overridden"}, \
      {1, 35, K::EnsureColumn, table, "price_source"},                                                     \
      {1, 35, K::EnsureColumn, table, "standard_unit_price"},                                              \
      {1, 35, K::EnsureColumn, table, "list_unit_price"},                                                  \
      {1, 35, K::EnsureColumn, table, "break_unit_price"}, {                                               \
    1, 35, K::EnsureColumn, table, "price_reason"                                                          \
  }
    TOVRA_UNIT_PRICE_COLUMNS("sales_order_lines"),
    TOVRA_UNIT_PRICE_COLUMNS("sales_quote_lines"),
#undef TOVRA_UNIT_PRICE_COLUMNS
    {1, 35, K::EnsureColumn, "purchase_order_lines", "product_unit_id"},
    {1, 35, K::EnsureColumn, "purchase_order_lines", "unit_name"},
    {1, 35, K::EnsureColumn, "purchase_order_lines", "unit_factor"},
    {1, 36, K::EnsureColumn, "products", "picture_id"},
    {1, 37, K::EnsureColumn, "stock_movements", "cost_lots"},
    {1, 37, K::EnsureColumn, "stock_movements", "cost_status"},
    {1, 37, K::StockMovementIndex},
    {1, 38, K::EnsureColumn, "stock_movements", "related_document_line_id"},
    {1, 39, K::EnsureColumn, "restaurant_order_lines", "product_unit_id"},
    {1, 39, K::EnsureColumn, "restaurant_order_lines", "unit_name"},
    {1, 39, K::EnsureColumn, "restaurant_order_lines", "unit_factor"},
    {1, 39, K::EnsureColumn, "restaurant_order_lines", "standard_unit_price"},
    {1, 40, K::RelayTables},
    {1, 41, K::EnsureColumn, "restaurant_orders", "rider_phone"},
    {1, 42, K::EnsureColumn, "pending_mutations", "sequence"},
    {1, 42, K::NumberPendingMutations},
    {1, 42, K::PendingMutationIndexes},
    {25, 43, K::EnsureColumn, "operation_authorities", "scope_location_id"},
    {1, 44, K::EnsureColumn, "sales_order_lines", "source_location_id"},
    {1, 44, K::BackfillLineSourceLocations},
};

// Late columns that a current database may still lack, in check order.
constexpr std::pair<std::string_view, std::string_view> kLateColumns[] = {
    {"customers", "payment_terms_days"},
    {"customers", "default_discount_percent"},
    {"customers", "tin"},
    {"customers", "vrn"},
    {"suppliers", "payment_terms_days"},
    {"stock_movements", "recorded_by_user_id"},
    {"stock_movements", "recorded_by"},
    {"stock_movements", "reason_code"},
    {"stock_movements", "occurred_at"},
    {"stock_movements", "quantity_before"},
    {"stock_movements", "quantity_after"},
    {"stock_movements", "source_system"},
    {"stock_movements", "source_id"},
    {"stock_movements", "source_metadata"},
};

constexpr std::string_view kNumberPendingMutations =
    "WITH base AS (SELECT COALESCE(MAX(\"sequence\"), 0) AS top FROM \"pending_mutations\"), "
    "ordered AS (SELECT \"id\", ROW_NUMBER() OVER (ORDER BY \"created_at\", rowid, \"id\") AS position "
    "FROM \"pending_mutations\" WHERE \"sequence\" IS NULL) "
    "UPDATE \"pending_mutations\" SET \"sequence\" = "
    "(SELECT base.top + ordered.position FROM base, ordered WHERE ordered.\"id\" = "
    "\"pending_mutations\".\"id\") "
    "WHERE \"sequence\" IS NULL";

const TableDescriptor& descriptor_or_fault(std::string_view table) {
  const auto* t = schema_table_by_name(table);
  if (t == nullptr) throw std::logic_error(fmt::format("{} is not a current table", table));
  return *t;
}

const ColumnDescriptor& column_or_fault(const TableDescriptor& table, std::string_view column) {
  const auto* c = table.column(column);
  if (c == nullptr) throw std::logic_error(fmt::format("{}.{} is not a current column", table.name, column));
  return *c;
}

std::mutex resolver_mutex;
DocumentSnapshotResolver& resolver_slot() {
  static DocumentSnapshotResolver resolver;
  return resolver;
}

// The one node that is active, accepted and no other node's parent.
std::optional<nlohmann::json> default_current_snapshot(const std::vector<DocumentHistoryNode>& nodes) {
  const DocumentHistoryNode* head = nullptr;
  for (const auto& node : nodes) {
    if (!node.active || !node.accepted) continue;
    const bool has_child = std::any_of(nodes.begin(), nodes.end(), [&](const DocumentHistoryNode& other) {
      return other.active && other.accepted && other.parent_id == node.operation_id;
    });
    if (has_child) continue;
    if (head != nullptr) return std::nullopt;  // a fork: no single current snapshot
    head = &node;
  }
  if (head == nullptr) return std::nullopt;
  return head->snapshot;
}

SqliteResult<void> run_step(Connection& connection, const MigrationStep& step) {
  switch (step.kind) {
    case K::CreateTable:
      return create_descriptor_table(connection, step.table);
    case K::AddColumn:
      return add_descriptor_column(connection, step.table, step.column);
    case K::EnsureColumn: {
      auto added = ensure_table_column(connection, step.table, step.column);
      if (!added) return std::unexpected(std::move(added).error());
      return {};
    }
    case K::SearchIndex:
      return ensure_workspace_search_index(connection);
    case K::StockMovementIndex:
      return create_stock_movement_index(connection);
    case K::RelayTables:
      return create_relay_tables(connection);
    case K::NumberPendingMutations:
      return connection.exec(kNumberPendingMutations);
    case K::PendingMutationIndexes:
      return create_pending_mutation_indexes(connection);
    case K::BackfillLineSourceLocations:
      return backfill_line_source_locations(connection);
  }
  return {};
}

}  // namespace

std::span<const MigrationStep> migration_steps() { return kSteps; }

SqliteResult<void> create_descriptor_table(Connection& connection, std::string_view table) {
  return connection.exec(render_table_ddl(descriptor_or_fault(table)));
}

SqliteResult<void> add_descriptor_column(Connection& connection, std::string_view table,
                                         std::string_view column) {
  const auto& t = descriptor_or_fault(table);
  const auto& c = column_or_fault(t, column);
  if (!c.nullable && !c.default_value) {
    throw std::logic_error(
        fmt::format("{}.{} is NOT NULL with no default; SQLite cannot add it", t.name, c.name));
  }
  return connection.exec(
      fmt::format("ALTER TABLE \"{}\" ADD COLUMN {}", t.name, render_column_definition(c)));
}

SqliteResult<bool> ensure_table_column(Connection& connection, std::string_view table,
                                       std::string_view column) {
  const auto& t = descriptor_or_fault(table);
  const auto& c = column_or_fault(t, column);
  const bool exists = TOVRA_TRY(connection.column_exists(t.name, c.name));
  if (exists) return false;
  TOVRA_TRY(add_descriptor_column(connection, table, column));
  return true;
}

void set_document_snapshot_resolver(DocumentSnapshotResolver resolver) {
  std::lock_guard lock(resolver_mutex);
  resolver_slot() = std::move(resolver);
}

SqliteResult<void> backfill_line_source_locations(Connection& connection) {
  const bool has_nodes = TOVRA_TRY(connection.table_exists("sync_document_nodes"));
  if (!has_nodes) return {};
  DocumentSnapshotResolver resolve;
  {
    std::lock_guard lock(resolver_mutex);
    resolve = resolver_slot();
  }
  if (!resolve) resolve = default_current_snapshot;

  std::vector<std::pair<std::string, std::string>> orders;
  {
    auto stmt = TOVRA_TRY(connection.prepare(
        "SELECT DISTINCT company_id, record_id FROM sync_document_nodes WHERE table_name = 'sales_orders'"));
    while (TOVRA_TRY(stmt.step())) orders.emplace_back(stmt.column_text(0), stmt.column_text(1));
  }
  for (const auto& [company, order] : orders) {
    std::vector<DocumentHistoryNode> nodes;
    {
      auto stmt = TOVRA_TRY(connection.prepare(
          "SELECT operation_id, parent_id, snapshot, accepted, active FROM sync_document_nodes "
          "WHERE company_id = ?1 AND table_name = 'sales_orders' AND record_id = ?2"));
      stmt.bind_all(company, order);
      while (TOVRA_TRY(stmt.step())) {
        DocumentHistoryNode node;
        node.operation_id = stmt.column_text(0);
        node.parent_id = stmt.column_optional_text(1);
        node.snapshot = nlohmann::json::parse(stmt.column_text(2), nullptr, false);
        node.accepted = stmt.column_int64(3) != 0;
        node.active = stmt.column_int64(4) != 0;
        nodes.push_back(std::move(node));
      }
    }
    const auto snapshot = resolve(nodes);
    if (!snapshot || !snapshot->is_object()) continue;
    const auto lines = snapshot->find("lines");
    if (lines == snapshot->end() || !lines->is_array()) continue;
    for (const auto& line : *lines) {
      if (!line.is_object()) continue;
      const auto id = line.find("id");
      const auto location = line.find("sourceLocationId");
      if (id == line.end() || !id->is_string() || location == line.end() || !location->is_string()) continue;
      const auto& location_text = location->get_ref<const std::string&>();
      if (is_blank(location_text)) continue;
      TOVRA_TRY(
          connection.execute("UPDATE sales_order_lines SET source_location_id = ?1 WHERE company_id = ?2 AND "
                             "sales_order_id = ?3 "
                             "AND id = ?4 AND (source_location_id IS NULL OR source_location_id = '')",
                             {location_text, company, order, id->get<std::string>()}));
    }
  }
  return {};
}

StoreResult<void> ensure_current_schema_columns(Connection& connection, bool force) {
  std::vector<std::string> gained;
  for (const auto& [table, column] : kLateColumns) {
    const bool added = TOVRA_TRY(ensure_table_column(connection, table, column));
    if (added && std::find(gained.begin(), gained.end(), table) == gained.end()) gained.emplace_back(table);
  }
  if (force) gained = {"customers", "suppliers", "stock_movements"};
  if (gained.empty()) return {};
  TOVRA_TRY(ensure_column_refresh_table(connection));
  TOVRA_TRY(enqueue_column_refresh(connection, gained));
  return {};
}

StoreResult<void> migrate_schema(Connection& connection, std::int64_t stored_version) {
  TOVRA_TRY(register_guard_version_functions(connection));
  auto transaction = TOVRA_TRY(Transaction::begin(connection));
  for (const auto& step : kSteps) {
    if (stored_version >= step.from && stored_version <= step.to) TOVRA_TRY(run_step(connection, step));
  }
  TOVRA_TRY(ensure_current_schema_columns(connection, true));
  TOVRA_TRY(ensure_column_refresh_table(connection));
  TOVRA_TRY(maintain_authority_schema(connection));
  TOVRA_TRY(ensure_lookup_indexes(connection));
  TOVRA_TRY(connection.set_user_version(SCHEMA_VERSION));
  TOVRA_TRY(transaction.commit());
  return {};
}

}  // namespace tovra::store
