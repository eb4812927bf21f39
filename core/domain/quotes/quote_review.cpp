#include "core/domain/quotes/quote_review.h"

#include <cstdint>

#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {

namespace {

constexpr std::string_view kReviewTables =
    "CREATE TABLE IF NOT EXISTS sync_quote_review_capability("
    "company_id TEXT PRIMARY KEY,supported INTEGER NOT NULL,enabled INTEGER NOT NULL,"
    "floor INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS sync_quote_reviews("
    "company_id TEXT NOT NULL,id TEXT NOT NULL,source_id TEXT NOT NULL,body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,id),UNIQUE(company_id,source_id));"
    "CREATE TABLE IF NOT EXISTS sync_quote_review_intents("
    "company_id TEXT NOT NULL,id TEXT NOT NULL,source_id TEXT NOT NULL,body TEXT NOT NULL,context TEXT,"
    "active INTEGER NOT NULL DEFAULT 1,error TEXT,peer TEXT,reviewer_id TEXT,"
    "PRIMARY KEY(company_id,id));"
    "CREATE TABLE IF NOT EXISTS sync_quote_review_buffer("
    "company_id TEXT NOT NULL,review_id TEXT NOT NULL,table_name TEXT NOT NULL,record_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,review_id,table_name,record_id));";

// Reads one flag column of the company's capability row; any failure is false.
bool read_flag_or_false(Store& store, std::string_view sql) {
  auto value = store.connection().query_value(sql, {store.company_id()});
  return value && value->has_value() && sql_flag_is_set(**value);
}

StoreResult<std::optional<nlohmann::json>> read_review(Store& store, std::string_view sql, std::string_view key) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  return query_stored_json(store.connection(), sql, {store.company_id(), std::string(key)});
}

}  // namespace

StoreResult<void> ensure_quote_review_tables(Store& store) {
  TOVRA_TRY(store.connection().exec(kReviewTables));
  return {};
}

StoreResult<void> set_quote_review_capability(Store& store, bool supported, bool enabled, bool floor) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO sync_quote_review_capability VALUES(?1,?2,?3,?4) ON CONFLICT(company_id) DO UPDATE SET "
      "supported=excluded.supported,enabled=excluded.enabled,floor=MAX(floor,excluded.floor)",
      {store.company_id(), std::int64_t{supported}, std::int64_t{enabled}, std::int64_t{floor}}));
  return {};
}

StoreResult<bool> quote_review_enabled(Store& store) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  std::optional<SqlValue> value = TOVRA_TRY(store.connection().query_value(
      "SELECT enabled FROM sync_quote_review_capability WHERE company_id=?1", {store.company_id()}));
  return value.has_value() && sql_flag_is_set(*value);
}

bool quote_review_supported(Store& store) {
  return read_flag_or_false(store, "SELECT supported FROM sync_quote_review_capability WHERE company_id=?1");
}

bool quote_review_floor(Store& store) {
  return read_flag_or_false(store, "SELECT floor FROM sync_quote_review_capability WHERE company_id=?1");
}

StoreResult<bool> has_active_quote_review_intent(Store& store, std::string_view source_id) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  return TOVRA_TRY(store.connection().query_int64(
             "SELECT EXISTS(SELECT 1 FROM sync_quote_review_intents WHERE company_id=?1 AND source_id=?2 AND "
             "active=1)",
             {store.company_id(), std::string(source_id)})) != 0;
}

StoreResult<std::vector<nlohmann::json>> list_quote_reviews(Store& store) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  return query_stored_json_list(store.connection(),
                                "SELECT body FROM sync_quote_reviews WHERE company_id=?1 ORDER BY id",
                                {store.company_id()});
}

StoreResult<std::optional<nlohmann::json>> quote_review_body(Store& store, std::string_view review_id) {
  return read_review(store, "SELECT body FROM sync_quote_reviews WHERE company_id=?1 AND id=?2", review_id);
}

StoreResult<std::optional<nlohmann::json>> quote_review_body_by_source(Store& store, std::string_view source_id) {
  return read_review(store, "SELECT body FROM sync_quote_reviews WHERE company_id=?1 AND source_id=?2", source_id);
}

StoreResult<bool> upsert_quote_review_buffer(Store& store, std::string_view table, std::string_view record_id,
                                             const nlohmann::json& row, std::string_view review_id) {
  if (TOVRA_TRY(quote_review_body(store, review_id)).has_value()) return false;
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO sync_quote_review_buffer VALUES(?1,?2,?3,?4,?5) "
      "ON CONFLICT(company_id,review_id,table_name,record_id) DO UPDATE SET body=excluded.body",
      {store.company_id(), std::string(review_id), std::string(table), std::string(record_id), canonical_json(row)}));
  return true;
}

bool older_business_writes_queued(Store& store) {
  auto found = store.connection().query_int64(
      "SELECT EXISTS(SELECT 1 FROM pending_mutations WHERE company_id=?1 AND operation NOT IN "
      "('document_archive','conversion_archive','review_archive') AND (payload IS NULL OR "
      "(json_extract(payload,'$.__legacy_quote_review') IS NULL AND "
      "COALESCE(json_extract(payload,'$.__review_protocol_version'),0) != 1)))",
      {store.company_id()});
  return found && *found != 0;
}

StoreResult<void> legacy_queue_review_required(Store& store) {
  if (!quote_review_floor(store)) return {};
  if (older_business_writes_queued(store)) return refuse(std::string(kLegacyQueueReviewRequired));
  return {};
}

}  // namespace tovra::store
