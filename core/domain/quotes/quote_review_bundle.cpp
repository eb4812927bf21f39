#include "core/domain/quotes/quote_review_bundle.h"

#include <vector>

#include "core/domain/documents/document_history.h"
#include "core/domain/documents/document_nodes.h"
#include "core/domain/documents/document_projection.h"
#include "core/domain/quotes/quote_conversion.h"
#include "core/domain/quotes/quote_review.h"
#include "core/store/json_text.h"
#include "core/store/retired_records.h"
#include "core/store/row_operations.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/stored_row.h"
#include "core/store/sync_rows.h"

namespace tovra::store {

namespace {

using nlohmann::json;

constexpr std::string_view kQuotes = "sales_quotes";

// The text of the first member of `keys` that holds text, else `fallback`.
std::string first_text(const json& object, std::initializer_list<std::string_view> keys, std::string_view fallback) {
  for (std::string_view key : keys) {
    const json& value = json_member(object, key);
    if (value.is_string()) return value.get<std::string>();
  }
  return std::string(fallback);
}

struct BufferedRow {
  std::string table_name;
  std::string record_id;
  std::string body;
};

// The reviewed quote: the decided row, keeping a deletion made on this device.
StoreResult<void> rewrite_reviewed_quote(Store& store, const std::string& source_id, const json& source_row) {
  StoredRow row = TOVRA_TRY(stored_row_from_json(store, kQuotes, source_row));
  const BoundTable quotes = TOVRA_TRY(bind_schema_table(store, kQuotes));
  if (auto stored = TOVRA_TRY(store_get_row(quotes, source_id))) {
    if (auto deleted = stored_row_deleted_at(*stored); deleted && !deleted->is_null() && *deleted != "") {
      row["deleted_at"] = *deleted;
    }
  }
  return store_save_row_checked(quotes, row);
}

StoreResult<void> write_replacement_offer(Store& store, const std::string& target_id, const json& target_row) {
  StoredRow row = TOVRA_TRY(stored_row_from_json(store, kQuotes, target_row));
  const BoundTable quotes = TOVRA_TRY(bind_schema_table(store, kQuotes));
  const auto stored = TOVRA_TRY(store_get_row(quotes, target_id));
  // Ties save: the decided offer wins over a stored copy of the same age.
  if (updated_at_text(stored) > updated_at_text(row)) return {};
  return store_save_row_checked(quotes, row);
}

StoreResult<void> apply_buffered_quote(Store& store, const std::string& record_id, const json& body) {
  StoredRow row = TOVRA_TRY(stored_row_from_json(store, kQuotes, body));
  const BoundTable quotes = TOVRA_TRY(bind_schema_table(store, kQuotes));
  const auto stored = TOVRA_TRY(store_get_row(quotes, record_id));
  // Ties keep the stored row: only a strictly newer buffered row is written.
  if (updated_at_text(stored) < updated_at_text(row)) TOVRA_TRY(store_save_row_checked(quotes, row));
  return snapshot_from_source(store, kQuotes, record_id);
}

StoreResult<void> apply_review_buffer(Store& store, const std::string& review_id, const std::string& source_id) {
  std::vector<BufferedRow> rows;
  {
    Statement statement = TOVRA_TRY(store.connection().prepare(
        "SELECT table_name,record_id,body FROM sync_quote_review_buffer WHERE company_id=?1 AND review_id=?2"));
    statement.bind_all(store.company_id(), review_id);
    while (TOVRA_TRY(statement.step())) {
      rows.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2)});
    }
  }
  for (const BufferedRow& buffered : rows) {
    const json body = TOVRA_TRY(parse_stored_json(buffered.body));
    if (buffered.table_name == kQuotes) {
      if (buffered.record_id == source_id) continue;
      if (TOVRA_TRY(is_record_retired(store, kQuotes, buffered.record_id))) continue;
      TOVRA_TRY(apply_buffered_quote(store, buffered.record_id, body));
    } else if (buffered.table_name == "sync_document_conversions") {
      TOVRA_TRY(apply_quote_conversion_bundle(store, body));
    } else if (buffered.table_name == "sync_document_events") {
      TOVRA_TRY(apply_document_event(store, body));
      TOVRA_TRY(snapshot_from_source(store, first_text(body, {"tableName", "table_name"}, kQuotes),
                                     first_text(body, {"recordId", "record_id"}, buffered.record_id)));
    }
    // Rows of any other table wait for code that knows them.
  }
  return {};
}

StoreResult<void> apply_decision(Store& store, const json& bundle) {
  TOVRA_TRY(ensure_quote_review_tables(store));
  TOVRA_TRY(ensure_document_node_tables(store.connection()));

  const std::string id = TOVRA_TRY(require_review_text(bundle, "id"));
  const std::string source_id = TOVRA_TRY(require_review_text(bundle, "sourceId"));
  const std::string decision = TOVRA_TRY(require_review_text(bundle, "decision"));
  const std::string company_id = TOVRA_TRY(require_review_text(bundle, "companyId"));

  const json& command = json_member(bundle, "command");
  const bool in_scope = company_id == store.company_id() && json_text_is(json_member(command, "id"), id) &&
                        json_text_is(json_member(json_member(command, "context"), "sourceId"), source_id) &&
                        json_text_is(json_member(json_member(bundle, "sourceRow"), "id"), source_id) &&
                        json_text_is(json_member(json_member(bundle, "context"), "sourceId"), source_id) &&
                        (decision == "newOffer" || decision == "linkOrder");
  if (!in_scope) return refuse("Review result scope mismatch");

  const std::string mutation_id = TOVRA_TRY(require_review_text(bundle, "mutationId"));
  TOVRA_TRY(require_review_text(bundle, "actorDeviceId"));
  TOVRA_TRY(require_review_text(bundle, "actorUserId"));

  if (auto stored = TOVRA_TRY(quote_review_body(store, id))) {
    if (*stored == bundle) return {};  // applied before
    return refuse("Review identity reused");
  }
  if (TOVRA_TRY(quote_review_body_by_source(store, source_id))) {
    return refuse("Source already has another immutable review");
  }

  Connection& connection = store.connection();
  TOVRA_TRY(connection.execute("INSERT INTO sync_quote_reviews VALUES(?1,?2,?3,?4)",
                               {store.company_id(), id, source_id, canonical_json(bundle)}));

  const bool supported = quote_review_supported(store);
  const bool enabled = TOVRA_TRY(quote_review_enabled(store));
  TOVRA_TRY(set_quote_review_capability(store, supported, enabled, true));
  TOVRA_TRY(set_quote_conversion_floor(store, true));

  if (!TOVRA_TRY(is_record_retired(store, kQuotes, source_id))) {
    TOVRA_TRY(rewrite_reviewed_quote(store, source_id, json_member(bundle, "sourceRow")));
  }
  TOVRA_TRY(connection.execute(
      "UPDATE sync_document_nodes SET active=0,error='Historical source reviewed; open its immutable decision' "
      "WHERE company_id=?1 AND table_name='sales_quotes' AND record_id=?2 AND accepted=0",
      {store.company_id(), source_id}));

  if (decision == "newOffer") {
    const std::string target_id = TOVRA_TRY(require_review_text(bundle, "targetId"));
    const json& target_event = json_member(bundle, "targetEvent");
    const json& target_row = json_member(bundle, "targetRow");
    if (!json_text_is(json_member(target_event, "legacyReviewId"), id) ||
        !json_text_is(json_member(target_event, "recordId"), target_id) ||
        !json_text_is(json_member(target_event, "tableName"), kQuotes) ||
        !json_text_is(json_member(target_row, "id"), target_id)) {
      return refuse("Replacement offer scope mismatch");
    }
    if (!TOVRA_TRY(is_record_retired(store, kQuotes, target_id))) {
      TOVRA_TRY(write_replacement_offer(store, target_id, target_row));
    }
    TOVRA_TRY(apply_document_event(store, target_event));
    TOVRA_TRY(snapshot_from_source(store, kQuotes, target_id));
  }
  TOVRA_TRY(snapshot_from_source(store, kQuotes, source_id));

  TOVRA_TRY(apply_review_buffer(store, id, source_id));

  TOVRA_TRY(connection.execute("UPDATE sync_quote_review_intents SET active=0 WHERE company_id=?1 AND id=?2",
                               {store.company_id(), mutation_id}));
  return {};
}

}  // namespace

StoreResult<std::string> require_review_text(const nlohmann::json& bundle, std::string_view member) {
  const json& value = json_member(bundle, member);
  if (!value.is_string()) return refuse("Missing review " + std::string(member));
  return value.get<std::string>();
}

std::optional<nlohmann::json> stored_row_deleted_at(const StoredRow& row) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find("deleted_at");
  if (it == row.end()) return std::nullopt;
  return *it;
}

StoreResult<void> apply_quote_review_decision(Store& store, const nlohmann::json& bundle) {
  return store_in_savepoint(store, [&] { return apply_decision(store, bundle); });
}

StoreResult<void> parse_quote_review_bundle(Store& store, const nlohmann::json& message) {
  if (message.is_object()) {
    if (auto it = message.find("bundle"); it != message.end()) {
      if (!it->is_string()) return apply_quote_review_decision(store, *it);
      const json bundle = TOVRA_TRY(parse_stored_json(it->get_ref<const std::string&>()));
      return apply_quote_review_decision(store, bundle);
    }
  }
  return apply_quote_review_decision(store, message);
}

}  // namespace tovra::store
