#include "core/sync/authority_enrollment.h"

#include "core/domain/authority/reconciliation_scope.h"
#include "core/store/authority_schema.h"
#include "core/store/json_text.h"
#include "core/store/schema.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/time_text.h"
#include "core/store/uuid.h"
#include "core/sync/application_state.h"
#include "core/sync/authority_proofs.h"
#include "core/sync/cloud_commands.h"
#include "core/sync/committed_application_report.h"

namespace tovra::store {

namespace {

constexpr const char* kFencesCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_initial_fences("
    "company_id TEXT NOT NULL,"
    "operation_family TEXT NOT NULL,"
    "command_id TEXT NOT NULL,"
    "enrollment_id TEXT NOT NULL,"
    "device_id TEXT NOT NULL,"
    "incarnation TEXT NOT NULL,"
    "frozen_at TEXT NOT NULL,"
    "PRIMARY KEY(company_id,operation_family),"
    "UNIQUE(company_id,command_id))";

constexpr const char* kProofsCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_initial_proofs("
    "company_id TEXT NOT NULL,"
    "command_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,command_id))";

constexpr const char* kReleasesCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_initial_releases("
    "company_id TEXT NOT NULL,"
    "command_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,command_id))";

// The proofs and releases tables, each with the triggers that keep its rows
// unchanged once written.
SqliteResult<void> ensure_proofs_table(Connection& connection) {
  TOVRA_TRY(connection.exec(kProofsCreateSql));
  return create_immutable_record_triggers(connection, "authority_initial_proofs");
}

SqliteResult<void> ensure_releases_table(Connection& connection) {
  TOVRA_TRY(connection.exec(kReleasesCreateSql));
  return create_immutable_record_triggers(connection, "authority_initial_releases");
}

StoreResult<std::int64_t> query_flag(Connection& connection, std::string_view sql,
                                     std::initializer_list<SqlValue> values) {
  return connection.query_int64(sql, values);
}

StoreResult<void> freeze_enrollment_in_savepoint(Store& store, std::string_view command_id) {
  Connection& connection = store.connection();
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!record) return refuse("Missing enrollment command.");
  const nlohmann::json& command = record->command;
  const std::string* family = json_text_member(command, "operation_family");
  if (family == nullptr || !is_operation_family(*family)) return refuse("Invalid enrollment family.");
  auto identity = store_authority_identity(store);
  if (!identity) return refuse("Verify this hub before enrollment.");
  const std::string& hub = identity->identity;
  std::string incarnation = TOVRA_TRY(require_device_identity(store, hub));
  nlohmann::json payload = TOVRA_TRY(verify_command_payload(command));

  const std::string* type = json_text_member(command, "type");
  const std::string* target = json_text_member(command, "target_device_id");
  const std::string* payload_family = json_text_member(payload, "operation_family");
  const std::string* payload_incarnation = json_text_member(payload, "incarnation");
  const std::string* enrollment_id = json_text_member(payload, "enrollment_id");
  bool holds = !identity->from_hub_snapshot && type != nullptr && *type == "authority.enroll" &&
               json_integer_member(command, "authority_epoch") == 1 && target != nullptr && *target == hub &&
               record->incarnation && *record->incarnation == incarnation && record->custody_grant &&
               (record->local_state == "held" || record->local_state == "waiting_dependency") &&
               payload_family != nullptr && *payload_family == *family && payload_incarnation != nullptr &&
               *payload_incarnation == incarnation && enrollment_id != nullptr && is_uuid_text(*enrollment_id);
  if (!holds) return refuse("This installation does not hold the initial enrollment command.");

  bool granted = TOVRA_TRY(connection.table_exists("authority_installation_grants")) &&
                 TOVRA_TRY(query_flag(connection,
                                      "SELECT EXISTS(SELECT 1 FROM authority_installation_grants WHERE "
                                      "company_id=?1 AND device_id=?2 AND incarnation=?3 AND state='active')",
                                      {store.company_id(), hub, incarnation})) != 0;
  if (!granted) return refuse("Register the active hub installation before enrollment.");

  bool has_authority = TOVRA_TRY(query_flag(
                           connection,
                           "SELECT EXISTS(SELECT 1 FROM operation_authorities WHERE company_id=?1 AND "
                           "operation_family=?2)",
                           {store.company_id(), *family})) != 0;
  bool has_floor = TOVRA_TRY(connection.table_exists("authority_enrollment_floors")) &&
                   TOVRA_TRY(query_flag(connection,
                                        "SELECT EXISTS(SELECT 1 FROM authority_enrollment_floors WHERE "
                                        "company_id=?1 AND operation_family=?2)",
                                        {store.company_id(), *family})) != 0;
  if (has_authority || has_floor) return refuse("Existing authority must use the reconciled transfer workflow.");

  TOVRA_TRY(connection.exec(kFencesCreateSql));
  std::optional<std::string> fenced_by;
  {
    auto stmt = TOVRA_TRY(connection.cached(
        "SELECT command_id FROM authority_initial_fences WHERE company_id=?1 AND operation_family=?2"));
    stmt.bind(1, store.company_id()).bind(2, *family);
    if (TOVRA_TRY(stmt.step())) fenced_by = stmt.column_text(0);
  }
  if (fenced_by && *fenced_by != command_id) return refuse("This family already has an unresolved enrollment.");
  if (!fenced_by) {
    TOVRA_TRY(require_command_live(command, "Invalid enrollment expiry.",
                                   "Enrollment expired or was cancelled before the local freeze."));
  }
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT OR IGNORE INTO authority_initial_fences(company_id,operation_family,command_id,enrollment_id,"
      "device_id,incarnation,frozen_at) VALUES(?1,?2,?3,?4,?5,?6,?7)"));
  stmt.bind(1, store.company_id()).bind(2, *family).bind(3, command_id).bind(4, *enrollment_id);
  stmt.bind(5, hub).bind(6, incarnation).bind(7, now_rfc3339());
  TOVRA_TRY(stmt.run());
  TOVRA_TRY(create_initial_enrollment_triggers(connection));
  return {};
}

StoreResult<nlohmann::json> prove_enrollment_in_savepoint(Store& store, std::string_view command_id, std::string_view device_id,
                                               std::string_view incarnation) {
  Connection& connection = store.connection();
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!record) return refuse("Missing enrollment command.");
  const nlohmann::json& command = record->command;
  nlohmann::json payload = TOVRA_TRY(verify_command_payload(command));
  const std::string* family = json_text_member(command, "operation_family");
  if (family == nullptr) return refuse("Missing enrollment family.");
  TOVRA_TRY(require_no_pending_work(store, command_id, device_id, *family,
                                    "Upload pending work and confirm every command before proving enrollment."));
  auto requested = json_cursor(json_member(payload, "requested_cursor"));
  if (!requested) return refuse("Missing enrollment issuance boundary.");
  nlohmann::json report = TOVRA_TRY(require_report_covers_scope(
      store, device_id, *family, incarnation, *requested,
      {.no_report = "Confirm the committed download report before proving enrollment.",
       .no_resources = "Missing enrollment installation scope.",
       .no_exceptions = "Missing enrollment installation exceptions.",
       .incomplete = "Install the full enrollment scope without unresolved exceptions."}));
  std::string frozen_at =
      TOVRA_TRY(fence_frozen_at(store, "authority_initial_fences", command_id, device_id, incarnation));
  nlohmann::json proof = {
      {"authority_epoch", 1},
      {"command_id", std::string(command_id)},
      {"company_id", store.company_id()},
      {"custody_grant", record->custody_grant ? nlohmann::json(*record->custody_grant) : nlohmann::json()},
      {"device_id", std::string(device_id)},
      {"enrollment_id", json_member(payload, "enrollment_id")},
      {"frozen_at", frozen_at},
      {"incarnation", std::string(incarnation)},
      {"payload_hash", json_member(command, "payload_hash")},
      {"pending_uploads", 0},
      {"pull_cursor", json_member(report, "pull_cursor")},
      {"report_sequence", json_member(report, "report_sequence")},
      {"unacknowledged_commands", 0},
      {"version", 1},
  };
  TOVRA_TRY(connection.execute("INSERT INTO authority_initial_proofs(company_id,command_id,body) VALUES(?1,?2,?3)",
                               {store.company_id(), std::string(command_id), canonical_json(proof)}));
  return proof;
}

StoreResult<void> record_in_savepoint(Store& store, std::string_view command_id, const nlohmann::json& release,
                                      std::string_view incarnation, std::string_view device_id) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_releases_table(connection));
  {
    auto stmt = TOVRA_TRY(
        connection.cached("SELECT body FROM authority_initial_releases WHERE company_id=?1 AND command_id=?2"));
    stmt.bind(1, store.company_id()).bind(2, command_id);
    if (TOVRA_TRY(stmt.step())) {
      JsonParseResult kept = parse_json_limited(stmt.column_text(0));
      if (!kept.ok()) return refuse("Unreadable retained release.");
      if (kept.value == release) return {};
      return refuse("Enrollment release retry changed.");
    }
  }
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!record) return refuse("Missing enrollment command.");
  const nlohmann::json& command = record->command;
  const std::string* type = json_text_member(command, "type");
  if (type == nullptr || *type != "authority.enroll" || record->local_state != "reported" || !record->incarnation ||
      *record->incarnation != incarnation) {
    return refuse("Confirm this installation's enrollment proof before release.");
  }
  auto stored = TOVRA_TRY(
      load_stored_proof(store, "authority_initial_proofs", command_id, "Unreadable private enrollment proof."));
  if (!stored) return no_row_found();
  const nlohmann::json& proof = *stored;
  const std::string* family = json_text_member(command, "operation_family");
  if (family == nullptr) return refuse("Missing enrollment family.");

  const nlohmann::json& activation = json_member(release, "activation");
  const std::string* activation_company = json_text_member(activation, "company_id");
  const std::string* activation_family = json_text_member(activation, "operation_family");
  bool confirms = json_member(release, "native") == proof &&
                  json_integer_member(activation, "version") == 1 && activation_company != nullptr &&
                  *activation_company == store.company_id() && activation_family != nullptr &&
                  *activation_family == *family &&
                  json_member(activation, "enrollment_id") == json_member(proof, "enrollment_id") &&
                  json_integer_member(activation, "authority_epoch") == 1;
  if (!confirms) return refuse("Release does not confirm this private enrollment proof.");

  struct Installed {
    std::string id;
    std::int64_t epoch;
    std::string authority;
    std::string incarnation;
  };
  std::optional<Installed> installed;
  {
    auto stmt = TOVRA_TRY(connection.cached(
        "SELECT id,authority_epoch,authority,COALESCE(authority_incarnation,'') FROM operation_authorities "
        "WHERE company_id=?1 AND operation_family=?2 AND deleted_at IS NULL"));
    stmt.bind(1, store.company_id()).bind(2, *family);
    if (TOVRA_TRY(stmt.step())) {
      installed = Installed{stmt.column_text(0), stmt.column_int64(1), stmt.column_text(2), stmt.column_text(3)};
    }
  }
  if (!installed) return refuse("Install the activated authority before release.");
  const std::string* authority_id = json_text_member(activation, "authority_id");
  bool matches = authority_id != nullptr && *authority_id == installed->id && installed->epoch > 0;
  if (matches && installed->epoch == 1) {
    const std::string* authority = json_text_member(activation, "authority");
    const std::string* target = json_text_member(activation, "target_incarnation");
    matches = authority != nullptr && *authority == installed->authority && target != nullptr &&
              *target == installed->incarnation;
  }
  if (!matches) return refuse("Installed authority does not match activation.");

  auto report = TOVRA_TRY(load_application_report(store, device_id));
  if (!report) return refuse("Confirm installation before release.");
  auto boundary = json_cursor(json_member(activation, "activation_cursor"));
  if (!boundary) return refuse("Missing activation boundary.");
  const nlohmann::json& listed = json_member(*report, "resources");
  if (!listed.is_array()) return refuse("Missing release scope.");
  const nlohmann::json& exceptions = json_member(*report, "exceptions");
  if (!exceptions.is_array()) return refuse("Missing release exceptions.");
  auto resources = TOVRA_TRY(parse_reconciliation_scope(*family, false));
  auto names = TOVRA_TRY(parse_reconciliation_scope(*family, true));

  const nlohmann::json& released = json_member(release, "report");
  const std::string* report_incarnation = json_text_member(*report, "replica_incarnation");
  const std::string* released_incarnation = json_text_member(released, "replica_incarnation");
  auto pulled = json_cursor(json_member(*report, "pull_cursor"));
  auto released_cursor = json_cursor(json_member(released, "pull_cursor"));
  auto released_sequence = json_integer_member(released, "report_sequence");
  auto report_sequence = json_integer_member(*report, "report_sequence");
  bool complete = json_integer_member(*report, "manifest_version") == 1 && report_incarnation != nullptr &&
                  *report_incarnation == incarnation && released_incarnation != nullptr &&
                  *released_incarnation == incarnation && pulled && !(*boundary > *pulled) && released_cursor &&
                  cursor_window_holds(*boundary, *report, *released_cursor) && released_sequence &&
                  *released_sequence >= 1 && report_sequence && *report_sequence >= *released_sequence &&
                  all_scope_resources_listed(resources, listed) && !exceptions_touch_scope(exceptions, names);
  if (!complete) return refuse("Install and confirm the full activation scope before release.");

  TOVRA_TRY(connection.execute("INSERT INTO authority_initial_releases(company_id,command_id,body) VALUES(?1,?2,?3)",
                               {store.company_id(), std::string(command_id), canonical_json(release)}));
  return {};
}

}  // namespace

StoreResult<void> freeze_initial_enrollment(Store& store, std::string_view command_id) {
  return store_in_savepoint(store, [&] { return freeze_enrollment_in_savepoint(store, command_id); });
}

StoreResult<void> commit_initial_enrollment(Store& store, std::string_view command_id) {
  if (store.connection().in_transaction()) {
    return refuse("Commit initial enrollment outside a business transaction.");
  }
  return freeze_initial_enrollment(store, command_id);
}

StoreResult<nlohmann::json> prepare_initial_enrollment_proof(Store& store, std::string_view command_id) {
  auto [hub, incarnation] = TOVRA_TRY(require_original_hub(
      store, {.in_transaction = "Prepare initial enrollment proof outside a business transaction.",
              .no_identity = "Verify this hub before proving enrollment.",
              .from_snapshot = "Only the original hub can prove its enrollment freeze."}));
  TOVRA_TRY(ensure_proofs_table(store.connection()));
  auto stored = TOVRA_TRY(
      load_stored_proof(store, "authority_initial_proofs", command_id, "Stored enrollment proof is unreadable."));
  if (stored) {
    const std::string* company = json_text_member(*stored, "company_id");
    const std::string* device = json_text_member(*stored, "device_id");
    const std::string* proven = json_text_member(*stored, "incarnation");
    if (company != nullptr && *company == store.company_id() && device != nullptr && *device == hub &&
        proven != nullptr && *proven == incarnation) {
      return std::move(*stored);
    }
    return refuse("Recover the installation which froze this enrollment.");
  }
  TOVRA_TRY(commit_initial_enrollment(store, command_id));
  return build_initial_enrollment_proof(store, command_id, hub, incarnation);
}

StoreResult<nlohmann::json> build_initial_enrollment_proof(Store& store, std::string_view command_id,
                                                           std::string_view device_id,
                                                           std::string_view incarnation) {
  TOVRA_TRY(ensure_proofs_table(store.connection()));
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  return store_in_savepoint(store, [&] { return prove_enrollment_in_savepoint(store, command_id, device_id, incarnation); });
}

StoreResult<void> release_initial_enrollment(Store& store, std::string_view command_id,
                                             const nlohmann::json& release) {
  auto [hub, incarnation] =
      TOVRA_TRY(require_original_hub(store, {.in_transaction = "Reconcile release outside a business transaction.",
                                             .no_identity = "Verify the original hub before release.",
                                             .from_snapshot = "A terminal cannot release hub enrollment."}));
  const std::string* company = json_text_member(release, "company_id");
  const std::string* device = json_text_member(release, "device_id");
  const std::string* released_incarnation = json_text_member(release, "incarnation");
  const std::string* command = json_text_member(release, "command_id");
  bool ours = json_integer_member(release, "version") == 1 && company != nullptr && *company == store.company_id() &&
              device != nullptr && *device == hub && released_incarnation != nullptr &&
              *released_incarnation == incarnation && command != nullptr && *command == command_id;
  if (!ours) return refuse("Release belongs to a different enrollment installation.");
  if (!TOVRA_TRY(store.connection().table_exists("authority_initial_fences"))) {
    return refuse("Missing private enrollment fence.");
  }
  return record_initial_release(store, command_id, release, incarnation, hub);
}

StoreResult<void> record_initial_release(Store& store, std::string_view command_id, const nlohmann::json& release,
                                         std::string_view incarnation, std::string_view device_id) {
  return store_in_savepoint(
      store, [&] { return record_in_savepoint(store, command_id, release, incarnation, device_id); });
}

StoreResult<std::vector<std::string>> initial_enrollments_awaiting_release(Store& store,
                                                                           std::string_view device_id) {
  TOVRA_TRY(require_owning_hub(store, device_id));
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("authority_initial_fences"))) return std::vector<std::string>{};
  TOVRA_TRY(ensure_releases_table(connection));
  std::string incarnation = TOVRA_TRY(require_device_identity(store, device_id));
  TOVRA_TRY(ensure_cloud_command_inbox(connection));
  return connection.query_texts(
      "SELECT f.command_id FROM authority_initial_fences f "
      "JOIN cloud_command_inbox c ON c.company_id=f.company_id AND c.id=f.command_id AND c.cloud_acknowledged=1 "
      "LEFT JOIN authority_initial_releases r ON r.company_id=f.company_id AND r.command_id=f.command_id "
      "WHERE f.company_id=?1 AND f.device_id=?2 AND f.incarnation=?3 AND r.command_id IS NULL "
      "AND EXISTS(SELECT 1 FROM operation_authorities a WHERE a.company_id=f.company_id "
      "AND a.operation_family=f.operation_family) "
      "ORDER BY f.command_id",
      {store.company_id(), std::string(device_id), incarnation});
}

bool cursor_window_holds(const Cursor& activation, const nlohmann::json& report, const Cursor& release) {
  if (activation > release) return false;
  auto pulled = json_cursor(json_member(report, "pull_cursor"));
  return pulled.has_value() && *pulled >= release;
}

StoreResult<void> initial_enrollment_fence(Store& store, std::string_view operation_family) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("authority_initial_fences"))) return {};
  std::optional<std::string> command_id;
  {
    auto stmt = TOVRA_TRY(connection.cached(
        "SELECT command_id FROM authority_initial_fences WHERE company_id=?1 AND operation_family=?2"));
    stmt.bind(1, store.company_id()).bind(2, operation_family);
    if (TOVRA_TRY(stmt.step())) command_id = stmt.column_text(0);
  }
  if (!command_id) return {};
  bool released = TOVRA_TRY(connection.table_exists("authority_initial_releases")) &&
                  TOVRA_TRY(connection.query_int64(
                      "SELECT EXISTS(SELECT 1 FROM authority_initial_releases WHERE company_id=?1 AND command_id=?2)",
                      {store.company_id(), *command_id})) != 0;
  if (!released) return refuse("Initial cloud authority enrollment is awaiting reconciliation.");
  return {};
}

}  // namespace tovra::store
