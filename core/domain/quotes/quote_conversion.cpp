#include "core/domain/quotes/quote_conversion.h"

#include <cstdint>

#include "core/domain/quotes/quote_review.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {

namespace {

constexpr std::string_view kConversionTables =
    "CREATE TABLE IF NOT EXISTS sync_quote_conversion_capability("
    "company_id TEXT PRIMARY KEY,enabled INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sync_quote_conversions("
    "company_id TEXT NOT NULL,id TEXT NOT NULL,source_id TEXT NOT NULL,target_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,id),UNIQUE(company_id,source_id));"
    "CREATE TABLE IF NOT EXISTS sync_quote_conversion_intents("
    "company_id TEXT NOT NULL,id TEXT NOT NULL,source_id TEXT NOT NULL,body TEXT NOT NULL,"
    "active INTEGER NOT NULL DEFAULT 1,error TEXT,peer TEXT,"
    "PRIMARY KEY(company_id,id));"
    "CREATE TABLE IF NOT EXISTS sync_quote_conversion_buffer("
    "company_id TEXT NOT NULL,conversion_id TEXT NOT NULL,table_name TEXT NOT NULL,record_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,conversion_id,table_name,record_id));";

StoreResult<std::optional<nlohmann::json>> read_conversion(Store& store, std::string_view sql, std::string_view key) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  return query_stored_json(store.connection(), sql, {store.company_id(), std::string(key)});
}

}  // namespace

StoreResult<void> ensure_quote_conversion_tables(Store& store) {
  TOVRA_TRY(store.connection().exec(kConversionTables));
  return {};
}

StoreResult<void> set_quote_conversion_enabled(Store& store, bool enabled) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO sync_quote_conversion_capability VALUES(?1,?2) ON CONFLICT(company_id) DO UPDATE SET "
      "enabled=excluded.enabled",
      {store.company_id(), std::int64_t{enabled}}));
  return {};
}

StoreResult<void> set_quote_conversion_supported(Store& store, bool supported) {
  Connection& connection = store.connection();
  TOVRA_TRY(connection.exec(
      "CREATE TABLE IF NOT EXISTS sync_quote_conversion_support(company_id TEXT PRIMARY KEY,supported INTEGER NOT "
      "NULL)"));
  TOVRA_TRY(connection.execute(
      "INSERT INTO sync_quote_conversion_support VALUES(?1,?2) ON CONFLICT(company_id) DO UPDATE SET "
      "supported=excluded.supported",
      {store.company_id(), std::int64_t{supported}}));
  return {};
}

StoreResult<void> set_quote_conversion_floor(Store& store, bool active) {
  Connection& connection = store.connection();
  TOVRA_TRY(connection.exec(
      "CREATE TABLE IF NOT EXISTS sync_quote_conversion_floor(company_id TEXT PRIMARY KEY,active INTEGER NOT NULL)"));
  TOVRA_TRY(connection.execute(
      "INSERT INTO sync_quote_conversion_floor VALUES(?1,?2) ON CONFLICT(company_id) DO UPDATE SET "
      "active=MAX(active,excluded.active)",
      {store.company_id(), std::int64_t{active}}));
  return {};
}

StoreResult<bool> quote_conversion_enabled(Store& store) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  std::optional<SqlValue> value = TOVRA_TRY(store.connection().query_value(
      "SELECT enabled FROM sync_quote_conversion_capability WHERE company_id=?1", {store.company_id()}));
  return value.has_value() && sql_flag_is_set(*value);
}

StoreResult<bool> has_active_quote_conversion_intent(Store& store, std::string_view source_id) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  return TOVRA_TRY(store.connection().query_int64(
             "SELECT EXISTS(SELECT 1 FROM sync_quote_conversion_intents WHERE company_id=?1 AND source_id=?2 AND "
             "active=1)",
             {store.company_id(), std::string(source_id)})) != 0;
}

bool quote_conversion_floor_exists(Store& store) {
  auto found = store.connection().query_int64(
      "SELECT EXISTS(SELECT 1 FROM sync_quote_conversion_floor WHERE company_id=?1)", {store.company_id()});
  return found && *found != 0;
}

StoreResult<std::vector<nlohmann::json>> list_quote_conversions(Store& store) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  return query_stored_json_list(store.connection(),
                                "SELECT body FROM sync_quote_conversions WHERE company_id=?1 ORDER BY id",
                                {store.company_id()});
}

StoreResult<std::optional<nlohmann::json>> quote_conversion_body(Store& store, std::string_view conversion_id) {
  return read_conversion(store, "SELECT body FROM sync_quote_conversions WHERE company_id=?1 AND id=?2",
                         conversion_id);
}

StoreResult<std::optional<nlohmann::json>> read_quote_conversion_body(Store& store, std::string_view source_id) {
  return read_conversion(store, "SELECT body FROM sync_quote_conversions WHERE company_id=?1 AND source_id=?2",
                         source_id);
}

StoreResult<bool> upsert_quote_conversion_buffer(Store& store, std::string_view table, std::string_view record_id,
                                                 const nlohmann::json& row) {
  const nlohmann::json* conversion_id = &json_member(row, "conversionId");
  if (!conversion_id->is_string()) conversion_id = &json_member(row, "conversion_id");
  if (!conversion_id->is_string()) return false;
  const std::string& id = conversion_id->get_ref<const std::string&>();
  if (TOVRA_TRY(quote_conversion_body(store, id)).has_value()) return false;
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO sync_quote_conversion_buffer VALUES(?1,?2,?3,?4,?5) "
      "ON CONFLICT(company_id,conversion_id,table_name,record_id) DO UPDATE SET body=excluded.body",
      {store.company_id(), id, std::string(table), std::string(record_id), canonical_json(row)}));
  return true;
}

void quote_sync_capabilities(Store& store, nlohmann::json& payload) {
  if (!payload.is_object()) return;
  auto conversion = store.connection().query_value(
      "SELECT supported FROM sync_quote_conversion_support WHERE company_id=?1", {store.company_id()});
  if (conversion && conversion->has_value() && sql_flag_is_set(**conversion)) payload["__origin_protocol_version"] = 1;
  if (quote_review_supported(store) && !older_business_writes_queued(store)) {
    payload["__review_protocol_version"] = 1;
  }
}

StoreResult<void> apply_quote_conversion_bundle(Store& store, const nlohmann::json& message) {
  if (message.is_object()) {
    if (auto it = message.find("bundle"); it != message.end()) {
      if (!it->is_string()) return apply_decided_quote_conversion(store, *it);
      nlohmann::json bundle = TOVRA_TRY(parse_stored_json(it->get_ref<const std::string&>()));
      return apply_decided_quote_conversion(store, bundle);
    }
  }
  return apply_decided_quote_conversion(store, message);
}

}  // namespace tovra::store
