#include "core/sync/cloud_commands.h"

#include <limits>

#include "core/domain/authority/operation_authority.h"
#include "core/domain/authority/operation_contract.h"
#include "core/store/json_text.h"
#include "core/store/retired_records.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/sync/application_state.h"
#include "core/sync/authority_grants.h"
#include "core/sync/cloud_command_inbox.h"

namespace tovra::store {

namespace {

constexpr const char* kInboxCreateSql =
    "CREATE TABLE IF NOT EXISTS cloud_command_inbox("
    "company_id TEXT NOT NULL,"
    "id TEXT NOT NULL,"
    "hub_sequence INTEGER NOT NULL,"
    "command_json TEXT NOT NULL,"
    "local_state TEXT NOT NULL,"
    "custody_grant TEXT,"
    "incarnation TEXT,"
    "attempts INTEGER NOT NULL DEFAULT 0,"
    "last_error TEXT,"
    "receipt_id TEXT,"
    "outcome_json TEXT,"
    "cloud_acknowledged INTEGER NOT NULL DEFAULT 0,"
    "PRIMARY KEY(company_id,id),"
    "UNIQUE(company_id,hub_sequence),"
    "CHECK(local_state IN ('custody_pending','held','waiting_dependency','executed','reported',"
    "'refused','cancelled','expired')),"
    "CHECK(local_state NOT IN ('held','waiting_dependency','executed') OR custody_grant IS NOT NULL))";

constexpr const char* kPollCursorCreateSql =
    "CREATE TABLE IF NOT EXISTS cloud_command_poll_cursor("
    "company_id TEXT NOT NULL,"
    "device_id TEXT NOT NULL,"
    "hub_sequence INTEGER NOT NULL,"
    "PRIMARY KEY(company_id,device_id))";

constexpr const char* kListingCursorCreateSql =
    "CREATE TABLE IF NOT EXISTS cloud_command_listing_cursor("
    "company_id TEXT NOT NULL,"
    "device_id TEXT NOT NULL,"
    "hub_sequence INTEGER NOT NULL CHECK(hub_sequence>=0),"
    "PRIMARY KEY(company_id,device_id))";

constexpr std::size_t kMaxDeviceIdBytes = 200;
constexpr std::size_t kMaxRefusalReasonBytes = 2000;

bool is_non_empty_text(const nlohmann::json& command, std::string_view key) {
  const std::string* text = json_text_member(command, key);
  return text != nullptr && !text->empty();
}

bool is_positive_integer(const nlohmann::json& command, std::string_view key) {
  auto value = json_integer_member(command, key);
  return value.has_value() && *value >= 1;
}

bool addressed_here(const Store& store, std::string_view device_id, const nlohmann::json& command) {
  const std::string* company = json_text_member(command, "company_id");
  if (company == nullptr || *company != store.company_id()) return false;
  const std::string* target = json_text_member(command, "target_device_id");
  if (target == nullptr || device_id.empty() || *target != device_id) return false;
  if (!json_member(command, "payload_json").is_object()) return false;
  if (!is_positive_integer(command, "hub_sequence")) return false;
  if (!is_positive_integer(command, "authority_epoch")) return false;
  return json_member(command, "depends_on").is_array();
}

// Tables of replica state that a restored backup must not carry over, in the
// order they are cleared.
constexpr std::string_view kReplicaStateTables[] = {
    "cloud_replica_identity",     "sync_resource_installations", "sync_application_state",
    "bootstrap_snapshot_descriptors", "terminal_application_state", "application_report_sequences",
    "application_acknowledgements", "terminal_incarnations",
};

}  // namespace

SqliteResult<void> ensure_cloud_command_inbox(Connection& connection) {
  return connection.exec(kInboxCreateSql);
}

SqliteResult<void> ensure_command_poll_cursor(Connection& connection) {
  return connection.exec(kPollCursorCreateSql);
}

StoreResult<void> accept_cloud_command(Store& store, std::string_view device_id,
                                       const nlohmann::json& command) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  TOVRA_TRY(verify_command_payload(command));
  if (!is_non_empty_text(command, "id")) return refuse("The cloud command is incomplete.");
  if (!addressed_here(store, device_id, command)) {
    return refuse("The cloud command is not addressed to this workspace.");
  }
  for (std::string_view key : {"payload_hash", "type", "operation_family", "actor_user_id", "expires_at"}) {
    if (!is_non_empty_text(command, key)) return refuse("The cloud command is incomplete.");
  }
  return file_cloud_command(store, device_id, command);
}

StoreResult<std::optional<CloudCommandRecord>> load_cloud_command(Store& store, std::string_view command_id) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  auto stmt = TOVRA_TRY(store.connection().cached(
      "SELECT command_json,local_state,custody_grant,incarnation FROM cloud_command_inbox "
      "WHERE company_id=?1 AND id=?2"));
  stmt.bind(1, store.company_id()).bind(2, command_id);
  if (!TOVRA_TRY(stmt.step())) return std::nullopt;
  JsonParseResult parsed = parse_json_limited(stmt.column_text(0));
  if (!parsed.ok()) return refuse("The saved cloud command is unreadable.");
  return CloudCommandRecord{stmt.column_text(1), stmt.column_optional_text(2), stmt.column_optional_text(3),
                            std::move(parsed.value)};
}

StoreResult<void> record_cloud_command_attempt(Store& store, std::string_view command_id,
                                               std::string_view error) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  auto stmt = TOVRA_TRY(store.connection().cached(
      "UPDATE cloud_command_inbox SET attempts=attempts+1,last_error=?3 WHERE company_id=?1 AND id=?2"));
  stmt.bind(1, store.company_id()).bind(2, command_id).bind(3, error);
  TOVRA_TRY(stmt.run());
  return {};
}

StoreResult<void> record_cloud_command_refusal(Store& store, std::string_view command_id,
                                               std::string_view outcome, std::string_view reason) {
  bool known = outcome == "refused" || outcome == "cancelled" || outcome == "expired";
  if (!known || reason.empty() || reason.size() > kMaxRefusalReasonBytes) {
    return refuse("A valid refusal outcome and reason are required.");
  }
  return store_cloud_command_refusal(store, command_id, outcome, reason);
}

StoreResult<void> require_replica_incarnation(Store& store, std::string_view device_id,
                                              std::string_view replica_incarnation,
                                              const nlohmann::json& custody_response) {
  if (replica_incarnation.empty()) return refuse("A replica incarnation is required.");
  return apply_cloud_custody_response(store, device_id, replica_incarnation, custody_response);
}

StoreResult<std::string> require_device_identity(Store& store, std::string_view device_id) {
  if (device_id.empty() || device_id.size() > kMaxDeviceIdBytes) {
    return refuse("A valid device identity is required.");
  }
  return cloud_replica_incarnation(store, device_id);
}

StoreResult<std::vector<std::string>> pending_cloud_commands_for_device(Store& store,
                                                                        std::string_view device_id) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  return store.connection().query_texts(
      "SELECT id FROM cloud_command_inbox WHERE company_id=?1 AND cloud_acknowledged=0 "
      "AND json_extract(command_json,'$.target_device_id')=?2 ORDER BY hub_sequence",
      {store.company_id(), std::string(device_id)});
}

StoreResult<void> record_command_poll_cursor(Store& store, std::string_view device_id,
                                             std::string_view command_id) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_cloud_command_inbox(connection));
  TOVRA_TRY(ensure_command_poll_cursor(connection));
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT INTO cloud_command_poll_cursor(company_id,device_id,hub_sequence) "
      "SELECT company_id,?2,hub_sequence FROM cloud_command_inbox WHERE company_id=?1 AND id=?3 "
      "AND json_extract(command_json,'$.target_device_id')=?2 "
      "ON CONFLICT(company_id,device_id) DO UPDATE SET hub_sequence=excluded.hub_sequence"));
  stmt.bind(1, store.company_id()).bind(2, device_id).bind(3, command_id);
  TOVRA_TRY(stmt.run());
  return {};
}

StoreResult<std::optional<std::int64_t>> load_command_listing_cursor(Store& store, std::string_view device_id) {
  TOVRA_TRY(store.connection().exec(kListingCursorCreateSql));
  auto stmt = TOVRA_TRY(store.connection().cached(
      "SELECT hub_sequence FROM cloud_command_listing_cursor WHERE company_id=?1 AND device_id=?2"));
  stmt.bind(1, store.company_id()).bind(2, device_id);
  if (!TOVRA_TRY(stmt.step())) return std::nullopt;
  return stmt.column_int64(0);
}

StoreResult<void> save_command_listing_cursor(Store& store, std::string_view device_id,
                                              std::int64_t hub_sequence) {
  TOVRA_TRY(store.connection().exec(kListingCursorCreateSql));
  auto stmt = TOVRA_TRY(store.connection().cached(
      "INSERT INTO cloud_command_listing_cursor(company_id,device_id,hub_sequence) VALUES(?1,?2,?3) "
      "ON CONFLICT(company_id,device_id) DO UPDATE SET hub_sequence=excluded.hub_sequence"));
  stmt.bind(1, store.company_id()).bind(2, device_id).bind(3, hub_sequence);
  TOVRA_TRY(stmt.run());
  return {};
}

StoreResult<void> cloud_command_outcome(Store& store, std::string_view command_id) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  std::optional<std::string> outcome_text;
  {
    auto stmt = TOVRA_TRY(store.connection().cached(
        "SELECT CASE WHEN cloud_acknowledged=0 THEN outcome_json ELSE NULL END FROM cloud_command_inbox "
        "WHERE company_id=?1 AND id=?2"));
    stmt.bind(1, store.company_id()).bind(2, command_id);
    if (!TOVRA_TRY(stmt.step())) return no_row_found();
    outcome_text = stmt.column_optional_text(0);
  }
  if (outcome_text) {
    JsonParseResult parsed = parse_json_limited(*outcome_text);
    if (!parsed.ok()) return refuse("The saved command outcome is unreadable.");
    TOVRA_TRY(queue_saved_command_outcome(store, command_id, parsed.value));
  }
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (record && record->local_state == "executed") {
    std::string_view table = receipt_table_for_command(record->command);
    StoredRow receipt = TOVRA_TRY(load_command_execution_receipt(store, command_id));
    TOVRA_TRY(queue_command_execution_result(store, command_id, table, receipt));
  }
  return {};
}

std::string_view receipt_table_for_command(const nlohmann::json& command) {
  const std::string* type = json_text_member(command, "type");
  if (type != nullptr) {
    if (*type == "expense.pay" || *type == "expense.post" || *type == "expense.reverse" ||
        *type == "expense.evidence") {
      return "expense_command_receipts";
    }
    if (backoffice_operation_kind(*type)) return "backoffice_operation_receipts";
  }
  return "replenishment_command_receipts";
}

StoreResult<ReferenceCheck> check_command_references(Store& store, std::string_view table,
                                                     std::string_view record_id) {
  if (TOVRA_TRY(is_record_retired(store, table, record_id))) {
    return ReferenceRefusal{"refused", "A referenced record is permanently retired."};
  }
  TOVRA_TRY(require_table(table));
  auto row = TOVRA_TRY(table_rows_for_descriptor(store.connection(), table, record_id));
  if (!row) return refuse("Download the command's referenced records before execution.");
  const std::string* company = json_text_member(*row, "company_id");
  bool live = json_member(*row, "deleted_at").is_null();
  if (company != nullptr && *company == store.company_id() && live) return std::move(*row);
  return ReferenceRefusal{"refused", "A referenced record is no longer available in this business."};
}

StoreResult<void> check_company_move(Store& store) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  std::int64_t history = TOVRA_TRY(store.connection().query_int64(
      "SELECT EXISTS(SELECT 1 FROM cloud_command_inbox WHERE company_id=?1) "
      "OR EXISTS(SELECT 1 FROM approval_policies WHERE company_id=?1) "
      "OR EXISTS(SELECT 1 FROM operation_authorities WHERE company_id=?1)",
      {store.company_id()}));
  if (history != 0) {
    return refuse(
        "Cloud command, approval and authority history belongs to this business and cannot be moved to "
        "another company.");
  }
  return {};
}

StoreResult<void> check_restore_custody(Store& store) {
  Connection& connection = store.connection();
  if (!connection.in_transaction()) return refuse("Restore custody checks require a transaction.");
  TOVRA_TRY(ensure_cloud_command_inbox(connection));
  std::int64_t unsettled = TOVRA_TRY(connection.query_int64(
      "SELECT EXISTS(SELECT 1 FROM cloud_command_inbox WHERE company_id=?1 AND cloud_acknowledged=0)",
      {store.company_id()}));
  if (unsettled != 0) return refuse("Reconcile this workspace's cloud commands before restoring a backup.");
  TOVRA_TRY(check_authority_restore(store));
  for (std::string_view table : kReplicaStateTables) {
    if (!TOVRA_TRY(connection.table_exists(table))) continue;
    // The names are fixed text of this file.
    TOVRA_TRY(connection.execute("DELETE FROM " + std::string(table) + " WHERE company_id=?1",
                                 {store.company_id()}));
  }
  return {};
}

}  // namespace tovra::store
