// Applying one decided quote conversion bundle (declared in quote_conversion.h).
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

constexpr std::string_view kScopeMismatch = "Conversion bundle scope mismatch";

StoreResult<std::string> require_conversion_text(const json& bundle, std::string_view member) {
  const json& value = json_member(bundle, member);
  if (!value.is_string()) return refuse("Missing conversion " + std::string(member));
  return value.get<std::string>();
}

// Writes a participant row unless a newer stored copy exists. `ties_save`:
// rows carried by the bundle win ties; rows replayed from the buffer do not.
StoreResult<void> write_participant(Store& store, std::string_view table, std::string_view record_id,
                                    const json& value, bool ties_save) {
  StoredRow row = TOVRA_TRY(stored_row_from_json(store, table, value));
  const BoundTable bound = TOVRA_TRY(bind_schema_table(store, table));
  const auto stored = TOVRA_TRY(store_get_row(bound, record_id));
  const std::string stored_at = updated_at_text(stored);
  const std::string new_at = updated_at_text(row);
  if (ties_save ? stored_at <= new_at : stored_at < new_at) TOVRA_TRY(store_save_row_checked(bound, row));
  return {};
}

StoreResult<void> apply_conversion(Store& store, const json& bundle) {
  TOVRA_TRY(ensure_quote_conversion_tables(store));
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_document_node_tables(connection));

  // A quote that came from an older-format review waits for that review.
  const json& source_row = json_member(bundle, "sourceRow");
  const json* legacy = &json_member(source_row, "legacyReviewId");
  if (source_row.is_object() && !source_row.contains("legacyReviewId")) legacy = &json_member(source_row, "legacy_review_id");
  if (legacy->is_string()) {
    const json& bundle_id = json_member(bundle, "id");
    const std::string record_id = bundle_id.is_string() ? bundle_id.get<std::string>() : std::string();
    if (TOVRA_TRY(upsert_quote_review_buffer(store, "sync_document_conversions", record_id, bundle,
                                             legacy->get_ref<const std::string&>()))) {
      return {};
    }
  }

  TOVRA_TRY(set_quote_conversion_floor(store, true));

  const std::string id = TOVRA_TRY(require_conversion_text(bundle, "id"));
  const std::string source_id = TOVRA_TRY(require_conversion_text(bundle, "sourceId"));
  const std::string target_id = TOVRA_TRY(require_conversion_text(bundle, "targetId"));
  const std::string company_id = TOVRA_TRY(require_conversion_text(bundle, "companyId"));
  if (company_id != store.company_id()) return refuse(std::string(kScopeMismatch));

  const json& target_event = json_member(bundle, "targetEvent");
  const json& target_row = json_member(bundle, "targetRow");
  const json& command = json_member(bundle, "command");
  const bool in_scope = json_text_is(json_member(target_event, "conversionId"), id) &&
                        json_text_is(json_member(target_event, "recordId"), target_id) &&
                        json_text_is(json_member(target_event, "tableName"), "sales_orders") &&
                        json_text_is(json_member(source_row, "id"), source_id) &&
                        json_text_is(json_member(target_row, "id"), target_id) &&
                        json_text_is(json_member(command, "id"), id) &&
                        json_text_is(json_member(command, "targetId"), target_id) &&
                        json_member(command, "sourceHead") == json_member(bundle, "sourceHead");
  if (!in_scope) return refuse(std::string(kScopeMismatch));

  const std::string mutation_id = TOVRA_TRY(require_conversion_text(bundle, "mutationId"));
  TOVRA_TRY(require_conversion_text(bundle, "actorDeviceId"));

  if (auto stored = TOVRA_TRY(quote_conversion_body(store, id))) {
    if (*stored == bundle) return {};  // applied before
    return refuse("Conversion identity reused");
  }
  if (TOVRA_TRY(read_quote_conversion_body(store, source_id))) return refuse("Quote already has a different conversion");

  TOVRA_TRY(connection.execute("INSERT INTO sync_quote_conversions VALUES(?1,?2,?3,?4,?5)",
                               {store.company_id(), id, source_id, target_id, canonical_json(bundle)}));

  const bool quote_retired = TOVRA_TRY(is_record_retired(store, "sales_quotes", source_id));
  if (!quote_retired) TOVRA_TRY(write_participant(store, "sales_quotes", source_id, source_row, true));
  if (!TOVRA_TRY(is_record_retired(store, "sales_orders", target_id))) {
    TOVRA_TRY(write_participant(store, "sales_orders", target_id, target_row, true));
  }

  TOVRA_TRY(connection.execute(
      "UPDATE sync_document_nodes SET active=0,error='Quote converted from an accepted head; reopen conversion "
      "result' WHERE company_id=?1 AND table_name='sales_quotes' AND record_id=?2 AND accepted=0",
      {store.company_id(), source_id}));
  TOVRA_TRY(apply_document_event(store, target_event));

  if (!quote_retired) {
    const BoundTable quotes = TOVRA_TRY(bind_schema_table(store, "sales_quotes"));
    TOVRA_TRY(store_save_row_checked(quotes, json{{"company_id", store.company_id()}, {"id", source_id},
                                                  {"status", "accepted"}}));
    TOVRA_TRY(snapshot_from_source(store, "sales_quotes", source_id));
  }

  std::vector<std::pair<std::string, std::string>> parked;
  {
    Statement statement = TOVRA_TRY(connection.prepare(
        "SELECT table_name,body FROM sync_quote_conversion_buffer WHERE company_id=?1 AND conversion_id=?2"));
    statement.bind_all(store.company_id(), id);
    while (TOVRA_TRY(statement.step())) parked.emplace_back(statement.column_text(0), statement.column_text(1));
  }
  for (const auto& [table, text] : parked) {
    const json body = TOVRA_TRY(parse_stored_json(text));
    if (table == "sales_quotes" || table == "sales_orders") {
      TOVRA_TRY(stored_row_from_json(store, table, body));  // a body that is not a row fails first
      const json& parked_id = json_member(body, "id");
      if (!parked_id.is_string()) return refuse("Missing buffered participant ID");
      if (TOVRA_TRY(is_record_retired(store, table, parked_id.get_ref<const std::string&>()))) continue;
      TOVRA_TRY(write_participant(store, table, parked_id.get_ref<const std::string&>(), body, false));
    } else if (table == "sync_document_events") {
      TOVRA_TRY(apply_document_event(store, body));
    }
  }

  TOVRA_TRY(snapshot_from_source(store, "sales_orders", target_id));
  TOVRA_TRY(connection.execute("UPDATE sync_quote_conversion_intents SET active=0 WHERE company_id=?1 AND id=?2",
                               {store.company_id(), mutation_id}));
  return {};
}

}  // namespace

StoreResult<void> apply_decided_quote_conversion(Store& store, const nlohmann::json& bundle) {
  return store_in_savepoint(store, [&] { return apply_conversion(store, bundle); });
}

}  // namespace tovra::store
