#include "core/sync/authority_grants.h"

#include "core/domain/authority/operation_authority.h"
#include "core/store/authority_schema.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/time_text.h"
#include "core/store/uuid.h"
#include "core/sync/application_state.h"
#include "core/sync/authority_enrollment.h"
#include "core/sync/authority_proofs.h"
#include "core/sync/cloud_command_inbox.h"
#include "core/sync/cloud_commands.h"

namespace tovra::store {

namespace {

constexpr const char* kGrantsCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_installation_grants("
    "company_id TEXT NOT NULL,"
    "device_id TEXT NOT NULL,"
    "incarnation TEXT NOT NULL,"
    "state TEXT NOT NULL CHECK(state IN ('active','suspended','pending','retired')),"
    "generation INTEGER NOT NULL CHECK(generation>0),"
    "PRIMARY KEY(company_id,device_id,incarnation))";

constexpr const char* kFreezeProofsCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_freeze_proofs("
    "company_id TEXT NOT NULL,"
    "command_id TEXT NOT NULL,"
    "body TEXT NOT NULL,"
    "PRIMARY KEY(company_id,command_id))";

// The freeze proofs table with the triggers that keep its rows unchanged once
// written.
SqliteResult<void> ensure_freeze_proofs_table(Connection& connection) {
  TOVRA_TRY(connection.exec(kFreezeProofsCreateSql));
  return create_immutable_record_triggers(connection, "authority_freeze_proofs");
}

constexpr std::string_view kFencesEarlierColumns =
    "company_id,operation_family,authority_epoch,device_id,incarnation,command_id,frozen_at";

bool is_installation_state(std::string_view state) {
  return state == "pending" || state == "active" || state == "suspended" || state == "retired";
}

StoreResult<void> apply_grant(Store& store, const nlohmann::json& g) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_grant_and_fence_tables(connection));
  const std::string* replica = json_text_member(g, "replica_id");
  if (replica == nullptr) return refuse("Missing registered device.");
  const std::string* incarnation = json_text_member(g, "incarnation");
  if (incarnation == nullptr) return refuse("Missing registered incarnation.");
  const std::string* state = json_text_member(g, "state");
  if (state == nullptr) return refuse("Missing registration state.");
  auto generation = json_integer_member(g, "generation");
  if (!generation || *generation < 1) return refuse("Missing registration generation.");

  const std::string* company = json_text_member(g, "company_id");
  const std::string* kind = json_text_member(g, "kind");
  const std::string* hub = json_text_member(g, "authority_hub_id");
  if (company == nullptr || *company != store.company_id() || kind == nullptr || *kind != "hub" ||
      hub == nullptr || *hub != *replica || !is_installation_state(*state)) {
    return refuse("This registration does not identify the local installation.");
  }
  std::string local = TOVRA_TRY(require_device_identity(store, *replica));
  if (local != *incarnation) return refuse("This registration does not identify the local installation.");

  {
    auto stmt = TOVRA_TRY(connection.cached(
        "SELECT state,generation FROM authority_installation_grants WHERE company_id=?1 AND device_id=?2 "
        "AND incarnation=?3"));
    stmt.bind(1, store.company_id()).bind(2, *replica).bind(3, *incarnation);
    if (TOVRA_TRY(stmt.step())) {
      std::string stored_state = stmt.column_text(0);
      std::int64_t stored_generation = stmt.column_int64(1);
      if (stored_generation != *generation ||
          installation_state_rank(*state) < installation_state_rank(stored_state)) {
        return refuse("An old registration response cannot reactivate this installation.");
      }
    }
  }
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT INTO authority_installation_grants(company_id,device_id,incarnation,state,generation) "
      "VALUES(?1,?2,?3,?4,?5) ON CONFLICT(company_id,device_id,incarnation) DO UPDATE SET state=excluded.state"));
  stmt.bind(1, store.company_id()).bind(2, *replica).bind(3, *incarnation).bind(4, *state).bind(5, *generation);
  TOVRA_TRY(stmt.run());
  return {};
}

struct FamilyAuthority {
  std::string authority;
  std::int64_t epoch = 0;
  std::string state;
  std::string scope;
};

// The live authority rows of the family: none, or the company-wide one; a
// per-location row is reported through `per_location`.
StoreResult<std::optional<FamilyAuthority>> company_wide_authority(Store& store, std::string_view family,
                                                                   bool& per_location) {
  auto stmt = TOVRA_TRY(store.connection().prepare(
      "SELECT authority,authority_epoch,state,COALESCE(scope_location_id,'') FROM operation_authorities "
      "WHERE company_id=?1 AND operation_family=?2 AND deleted_at IS NULL ORDER BY id"));
  stmt.bind(1, store.company_id()).bind(2, family);
  std::optional<FamilyAuthority> found;
  per_location = false;
  while (TOVRA_TRY(stmt.step())) {
    FamilyAuthority row{stmt.column_text(0), stmt.column_int64(1), stmt.column_text(2), stmt.column_text(3)};
    if (!row.scope.empty()) {
      per_location = true;
    } else if (!found) {
      found = std::move(row);
    }
  }
  return found;
}

StoreResult<void> freeze_in_savepoint(Store& store, std::string_view command_id) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_grant_and_fence_tables(connection));
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!record) return refuse("Missing freeze command.");
  auto identity = store_authority_identity(store);
  if (!identity) return refuse("Verified hub identity required.");
  std::string incarnation = TOVRA_TRY(require_device_identity(store, identity->identity));
  const nlohmann::json& command = record->command;
  const std::string* family = json_text_member(command, "operation_family");
  if (family == nullptr) return refuse("Missing operation family.");
  auto epoch = json_integer_member(command, "authority_epoch");
  if (!epoch) return refuse("Missing authority epoch.");
  bool per_location = false;
  auto authority = TOVRA_TRY(company_wide_authority(store, *family, per_location));
  if (per_location) return refuse("Freezing a per-location authority needs the next Tovra update.");
  if (!authority) return refuse("Install the operation authority before freezing.");
  nlohmann::json payload = TOVRA_TRY(verify_command_payload(command));

  const std::string* type = json_text_member(command, "type");
  const std::string* target = json_text_member(command, "target_device_id");
  const std::string* payload_family = json_text_member(payload, "operation_family");
  const std::string* payload_incarnation = json_text_member(payload, "incarnation");
  bool holds = !identity->from_hub_snapshot && type != nullptr && *type == "authority.freeze" &&
               target != nullptr && *target == identity->identity && record->incarnation &&
               *record->incarnation == incarnation && record->custody_grant &&
               (record->local_state == "waiting_dependency" || record->local_state == "held") &&
               authority->authority == identity->identity && authority->epoch == *epoch &&
               (authority->state == "freeze_requested" || authority->state == "active" ||
                authority->state == "frozen") &&
               payload_family != nullptr && *payload_family == *family &&
               json_integer_member(payload, "authority_epoch") == epoch && payload_incarnation != nullptr &&
               *payload_incarnation == incarnation;
  if (!holds) return refuse("This installation does not hold the requested authority freeze.");

  {
    auto stmt = TOVRA_TRY(connection.cached(
        "SELECT command_id FROM authority_freeze_fences WHERE company_id=?1 AND operation_family=?2 "
        "AND scope_location_id='' AND authority_epoch=?3"));
    stmt.bind(1, store.company_id()).bind(2, *family).bind(3, *epoch);
    if (TOVRA_TRY(stmt.step())) {
      if (stmt.column_text(0) != command_id) return refuse("This epoch is already frozen by another command.");
    } else {
      TOVRA_TRY(require_command_live(command, "The freeze command expiry is invalid.",
                                     "The freeze command expired or was cancelled before execution."));
    }
  }
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT OR IGNORE INTO authority_freeze_fences(company_id,operation_family,scope_location_id,"
      "authority_epoch,device_id,incarnation,command_id,frozen_at) VALUES(?1,?2,'',?3,?4,?5,?6,?7)"));
  stmt.bind(1, store.company_id()).bind(2, *family).bind(3, *epoch).bind(4, identity->identity);
  stmt.bind(5, incarnation).bind(6, command_id).bind(7, now_rfc3339());
  TOVRA_TRY(stmt.run());
  return {};
}

StoreResult<nlohmann::json> prove_in_savepoint(Store& store, std::string_view command_id, std::string_view device_id,
                                               std::string_view incarnation) {
  Connection& connection = store.connection();
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!record) return refuse("Missing freeze command.");
  const nlohmann::json& command = record->command;
  nlohmann::json payload = TOVRA_TRY(verify_command_payload(command));
  const std::string* family = json_text_member(command, "operation_family");
  if (family == nullptr) return refuse("Missing operation family.");
  TOVRA_TRY(require_no_pending_work(store, command_id, device_id, *family,
                                    "Pending work arrived before the freeze proof committed."));
  auto requested = json_cursor(json_member(payload, "requested_cursor"));
  if (!requested) return refuse("This freeze command has no retained issuance boundary.");
  const std::string* transfer = json_text_member(payload, "transfer_id");
  if (transfer == nullptr || !is_uuid_text(*transfer)) return refuse("Missing authority transfer identity.");
  nlohmann::json report = TOVRA_TRY(require_report_covers_scope(
      store, device_id, *family, incarnation, *requested,
      {.no_report = "Confirm the hub's committed download report before proving its freeze.",
       .no_resources = "Missing installation scope.",
       .no_exceptions = "Missing installation exceptions.",
       .incomplete = "Install the complete frozen operation scope without unresolved exceptions."}));
  std::string frozen_at =
      TOVRA_TRY(fence_frozen_at(store, "authority_freeze_fences", command_id, device_id, incarnation));
  nlohmann::json proof = {
      {"authority_epoch", json_member(command, "authority_epoch")},
      {"command_id", std::string(command_id)},
      {"custody_grant", record->custody_grant ? nlohmann::json(*record->custody_grant) : nlohmann::json()},
      {"frozen_at", frozen_at},
      {"incarnation", std::string(incarnation)},
      {"payload_hash", json_member(command, "payload_hash")},
      {"pending_uploads", 0},
      {"pull_cursor", json_member(report, "pull_cursor")},
      {"report_sequence", json_member(report, "report_sequence")},
      {"transfer_id", *transfer},
      {"unacknowledged_commands", 0},
      {"version", 1},
  };
  TOVRA_TRY(connection.execute("INSERT INTO authority_freeze_proofs(company_id,command_id,body) VALUES(?1,?2,?3)",
                               {store.company_id(), std::string(command_id), canonical_json(proof)}));
  return proof;
}

}  // namespace

int installation_state_rank(std::string_view state) {
  if (state == "pending") return 1;
  if (state == "active") return 2;
  if (state == "suspended") return 3;
  return 4;
}

SqliteResult<void> ensure_grant_and_fence_tables(Connection& connection) {
  TOVRA_TRY(connection.exec(kGrantsCreateSql));
  TOVRA_TRY(connection.exec(kFreezeFencesCreateSql));
  return upgrade_authority_scope(connection, "authority_freeze_fences", kFreezeFencesCreateSql,
                                 kFencesEarlierColumns);
}

StoreResult<void> apply_installation_grant(Store& store, const nlohmann::json& registration) {
  return store_in_savepoint(store, [&] { return apply_grant(store, registration); });
}

StoreResult<nlohmann::json> prepare_freeze_proof(Store& store, std::string_view command_id) {
  auto [hub, incarnation] =
      TOVRA_TRY(require_original_hub(store, {.in_transaction = "Prepare freeze proof outside a business transaction.",
                                             .no_identity = "Verified hub identity required.",
                                             .from_snapshot = "Only the owning hub can prove its freeze."}));
  TOVRA_TRY(ensure_freeze_proofs_table(store.connection()));
  auto stored = TOVRA_TRY(
      load_stored_proof(store, "authority_freeze_proofs", command_id, "Stored freeze proof is unreadable."));
  if (stored) {
    const std::string* proven = json_text_member(*stored, "incarnation");
    if (proven != nullptr && *proven == incarnation) return std::move(*stored);
    return refuse("Recover the installation which committed this freeze.");
  }
  FreezeSettlement outstanding = TOVRA_TRY(settle_authority_freeze(store, command_id));
  if (outstanding.pending_uploads != 0 || outstanding.unconfirmed_commands != 0) {
    return refuse("Upload pending work and confirm every command before proving the freeze.");
  }
  return build_freeze_proof(store, command_id, hub, incarnation);
}

StoreResult<bool> check_authority_fences(Store& store, std::string_view command_id) {
  Connection& connection = store.connection();
  if (TOVRA_TRY(connection.table_exists("authority_initial_fences"))) {
    std::int64_t fenced = TOVRA_TRY(connection.query_int64(
        "SELECT EXISTS(SELECT 1 FROM authority_initial_fences WHERE company_id=?1 AND command_id=?2)",
        {store.company_id(), std::string(command_id)}));
    if (fenced != 0) return true;
  }
  TOVRA_TRY(ensure_grant_and_fence_tables(connection));
  std::int64_t frozen = TOVRA_TRY(connection.query_int64(
      "SELECT EXISTS(SELECT 1 FROM authority_freeze_fences WHERE company_id=?1 AND command_id=?2)",
      {store.company_id(), std::string(command_id)}));
  return frozen != 0;
}

StoreResult<void> check_authority_restore(Store& store) {
  Connection& connection = store.connection();
  if (!connection.in_transaction()) return refuse("Authority restore checks require a transaction.");
  TOVRA_TRY(ensure_grant_and_fence_tables(connection));
  for (std::string_view family : kOperationFamilies) TOVRA_TRY(initial_enrollment_fence(store, family));
  std::int64_t unfrozen = TOVRA_TRY(connection.query_int64(
      "SELECT EXISTS(SELECT 1 FROM operation_authorities a WHERE a.company_id=?1 AND a.deleted_at IS NULL "
      "AND EXISTS(SELECT 1 FROM authority_installation_grants g WHERE g.company_id=?1 "
      "AND g.device_id=a.authority AND g.state IN ('active','suspended')) "
      "AND NOT EXISTS(SELECT 1 FROM authority_freeze_fences f WHERE f.company_id=?1 "
      "AND f.operation_family=a.operation_family AND f.scope_location_id=COALESCE(a.scope_location_id,'') "
      "AND f.authority_epoch>=a.authority_epoch))",
      {store.company_id()}));
  if (unfrozen != 0) return refuse("Freeze and reconcile this hub's operation authority before restoring.");
  TOVRA_TRY(connection.execute("DELETE FROM authority_installation_grants WHERE company_id=?1", {store.company_id()}));
  return {};
}

StoreResult<void> commit_authority_freeze(Store& store, std::string_view command_id) {
  return store_in_savepoint(store, [&] { return freeze_in_savepoint(store, command_id); });
}

StoreResult<nlohmann::json> build_freeze_proof(Store& store, std::string_view command_id,
                                               std::string_view device_id, std::string_view incarnation) {
  TOVRA_TRY(ensure_freeze_proofs_table(store.connection()));
  return store_in_savepoint(store, [&] { return prove_in_savepoint(store, command_id, device_id, incarnation); });
}

StoreResult<FreezeSettlement> settle_authority_freeze(Store& store, std::string_view command_id) {
  Connection& connection = store.connection();
  if (connection.in_transaction()) return refuse("Freeze settlement must start outside a business transaction.");
  TOVRA_TRY(ensure_cloud_command_inbox(connection));
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  const std::string* type = record ? json_text_member(record->command, "type") : nullptr;
  if (type != nullptr && *type == "authority.enroll") {
    TOVRA_TRY(commit_initial_enrollment(store, command_id));
  } else {
    TOVRA_TRY(commit_authority_freeze(store, command_id));
  }
  if (!record) return refuse("Missing freeze command.");
  const std::string* family = json_text_member(record->command, "operation_family");
  const std::string* device = json_text_member(record->command, "target_device_id");
  std::string family_text = family != nullptr ? *family : std::string();
  std::string device_text = device != nullptr ? *device : std::string();

  std::vector<std::string> others = TOVRA_TRY(connection.query_texts(
      "SELECT id FROM cloud_command_inbox WHERE company_id=?1 AND id<>?2 AND cloud_acknowledged=0 "
      "AND local_state IN ('held','waiting_dependency') "
      "AND json_extract(command_json,'$.target_device_id')=?3 "
      "AND json_extract(command_json,'$.operation_family')=?4 ORDER BY hub_sequence",
      {store.company_id(), std::string(command_id), device_text, family_text}));
  for (const std::string& other : others) {
    TOVRA_TRY(store_cloud_command_refusal(store, other, "refused",
                                          "The operation family was frozen before this command executed."));
  }
  FreezeSettlement outstanding;
  outstanding.pending_uploads = TOVRA_TRY(connection.query_int64(
      "SELECT count(*) FROM pending_mutations WHERE company_id=?1", {store.company_id()}));
  outstanding.unconfirmed_commands = TOVRA_TRY(connection.query_int64(
      "SELECT count(*) FROM cloud_command_inbox WHERE company_id=?1 AND id<>?2 AND cloud_acknowledged=0 "
      "AND json_extract(command_json,'$.target_device_id')=?3 "
      "AND json_extract(command_json,'$.operation_family')=?4",
      {store.company_id(), std::string(command_id), device_text, family_text}));
  return outstanding;
}

}  // namespace tovra::store
