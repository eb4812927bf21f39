#include "core/lan/lan_history.h"

#include <chrono>

#include "core/store/store.h"
#include "core/store/text.h"
#include "core/store/time_text.h"

namespace tovra::store {
namespace {

constexpr std::string_view kTillSalesSchema =
    "CREATE TABLE IF NOT EXISTS lan_till_sales(company_id TEXT NOT NULL,sales_order_id TEXT NOT NULL,"
    "client_id TEXT NOT NULL,PRIMARY KEY(company_id, sales_order_id))";

constexpr std::string_view kReceiptSchema =
    "CREATE TABLE IF NOT EXISTS lan_command_receipts(company_id TEXT NOT NULL,client_id TEXT NOT NULL,"
    "command_id TEXT NOT NULL,payload_hash TEXT NOT NULL,created_at TEXT NOT NULL,"
    "PRIMARY KEY(company_id, client_id, command_id));"
    "CREATE INDEX IF NOT EXISTS lan_command_receipts_age ON lan_command_receipts(company_id, client_id, "
    "created_at);";

std::optional<std::string> optional_text(const std::optional<SqlValue>& value) {
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;
}

}  // namespace

StoreResult<void> record_lan_till_sale(Store& store, std::string_view client_id,
                                       std::string_view sales_order_id) {
  TOVRA_TRY(store.connection().exec(kTillSalesSchema));
  TOVRA_TRY(store.connection().execute(
      "INSERT OR IGNORE INTO lan_till_sales(company_id, sales_order_id, client_id) VALUES(?1, ?2, ?3)",
      {store.company_id(), std::string(sales_order_id), std::string(client_id)}));
  return {};
}

StoreResult<std::optional<std::string>> lan_till_sale_client(Store& store, std::string_view sales_order_id) {
  TOVRA_TRY(store.connection().exec(kTillSalesSchema));
  return optional_text(TOVRA_TRY(store.connection().query_value(
      "SELECT client_id FROM lan_till_sales WHERE company_id = ?1 AND sales_order_id = ?2",
      {store.company_id(), std::string(sales_order_id)})));
}

StoreResult<void> record_lan_hub_schema(Store& store, std::string_view hub_binding,
                                        std::int64_t schema_version) {
  TOVRA_TRY(store.connection().exec(
      "CREATE TABLE IF NOT EXISTS lan_hub_schemas(company_id TEXT NOT NULL,hub_binding TEXT NOT NULL,"
      "schema_version INTEGER NOT NULL,PRIMARY KEY(company_id, hub_binding))"));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO lan_hub_schemas(company_id, hub_binding, schema_version) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(company_id, hub_binding) DO UPDATE SET schema_version = excluded.schema_version",
      {store.company_id(), std::string(hub_binding), schema_version}));
  return {};
}

StoreResult<std::optional<std::int64_t>> hub_binding_schema_version(Store& store,
                                                                    std::string_view hub_binding) {
  const bool exists = TOVRA_TRY(store.connection().query_int64(
                          "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                          "'lan_hub_schemas')")) != 0;
  if (!exists) return std::optional<std::int64_t>{};
  auto statement = TOVRA_TRY(store.connection().cached(
      "SELECT schema_version FROM lan_hub_schemas WHERE company_id = ?1 AND hub_binding = ?2"));
  statement.bind_all(store.company_id(), hub_binding);
  if (!TOVRA_TRY(statement.step())) return std::optional<std::int64_t>{};
  if (statement.column_type(0) != SQLITE_INTEGER) {
    return std::unexpected(
        StoreError(sqlite_error(SQLITE_MISMATCH, "lan_hub_schemas.schema_version is not an integer")));
  }
  return std::optional<std::int64_t>(statement.column_int64(0));
}

StoreResult<std::optional<std::string>> find_lan_command_receipt(Store& store, std::string_view client_id,
                                                                 std::string_view command_id) {
  TOVRA_TRY(store.connection().exec(kReceiptSchema));
  return optional_text(TOVRA_TRY(
      store.connection().query_value("SELECT payload_hash FROM lan_command_receipts WHERE company_id = ?1 "
                                     "AND client_id = ?2 AND command_id = ?3",
                                     {store.company_id(), std::string(client_id), std::string(command_id)})));
}

StoreResult<void> record_lan_command_receipt(Store& store, std::string_view client_id,
                                             std::string_view command_id, std::string_view payload_hash,
                                             std::string_view created_at) {
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO lan_command_receipts(company_id, client_id, command_id, payload_hash, created_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5)",
      {store.company_id(), std::string(client_id), std::string(command_id), std::string(payload_hash),
       std::string(created_at)}));
  const auto instant = parse_rfc3339(created_at, DateTimeSeparator::kTOrSpace);
  if (!instant) return {};
  const std::string cutoff = rfc3339_millis_text(*instant - std::chrono::seconds(kLanReceiptWindowSeconds));
  TOVRA_TRY(prune_lan_command_receipts(store, client_id, cutoff));
  return {};
}

StoreResult<std::optional<std::int64_t>> prune_lan_command_receipts(Store& store, std::string_view client_id,
                                                                    std::string_view cutoff) {
  Connection& connection = store.connection();
  const std::initializer_list<SqlValue> values = {store.company_id(), std::string(client_id),
                                                  std::string(cutoff), kLanReceiptFloor};
  const bool any =
      TOVRA_TRY(connection.query_int64(
          "SELECT EXISTS(SELECT 1 FROM (SELECT created_at FROM lan_command_receipts WHERE company_id = ?1 "
          "AND client_id = ?2 ORDER BY created_at DESC LIMIT -1 OFFSET ?4) WHERE created_at < ?3)",
          values)) != 0;
  if (!any) return std::optional<std::int64_t>{};
  TOVRA_TRY(connection.execute(
      "DELETE FROM lan_command_receipts WHERE company_id = ?1 AND client_id = ?2 AND created_at < ?3 AND "
      "command_id "
      "NOT IN (SELECT command_id FROM lan_command_receipts WHERE company_id = ?1 AND client_id = ?2 ORDER BY "
      "created_at DESC LIMIT ?4)",
      values));
  return std::optional<std::int64_t>(connection.changes());
}

bool unit_factor_is_default(const nlohmann::json& value) {
  if (value.is_null()) return true;
  return value.is_number() && value.get<double>() == 1.0;
}

bool cost_lots_is_default(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (value.is_array()) return value.empty();
  if (value.is_string()) {
    const std::string_view trimmed = trim_unicode_whitespace(value.get_ref<const std::string&>());
    return trimmed.empty() || trimmed == "[]";
  }
  return false;
}

}  // namespace tovra::store
