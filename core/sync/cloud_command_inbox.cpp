#include "core/sync/cloud_command_inbox.h"

#include <limits>

#include "core/domain/authority/operation_authority.h"
#include "core/store/json_text.h"
#include "core/store/pending_mutations.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/time_text.h"
#include "core/sync/authority_grants.h"
#include "core/sync/cloud_commands.h"

namespace tovra::store {

namespace {

// Members a redelivery must repeat unchanged, in the order they are compared.
constexpr std::string_view kImmutableMembers[] = {
    "id",
    "company_id",
    "target_device_id",
    "operation_family",
    "authority_epoch",
    "type",
    "payload_json",
    "payload_wire",
    "payload_hash",
    "actor_user_id",
    "actor_channel",
    "approval_request_id",
    "approval_request_version",
    "approval_proof",
    "policy_version",
    "hub_sequence",
    "depends_on",
    "submission_key",
    "expires_at",
};

bool is_recorded_outcome(std::string_view state) {
  return state == "refused" || state == "expired" || state == "cancelled" || state == "reported";
}

bool is_negative_state(std::string_view state) {
  return state == "refused" || state == "expired" || state == "cancelled";
}

bool is_authority_command(const nlohmann::json& command) {
  const std::string* type = json_text_member(command, "type");
  return type != nullptr && (*type == "authority.freeze" || *type == "authority.enroll");
}

std::string text_or_empty(const nlohmann::json& object, std::string_view key) {
  const std::string* text = json_text_member(object, key);
  return text != nullptr ? *text : std::string();
}

StoreResult<void> file_in_savepoint(Store& store, const nlohmann::json& command) {
  const std::string id = text_or_empty(command, "id");
  auto saved = TOVRA_TRY(load_cloud_command(store, id));
  if (!saved) {
    auto stmt = TOVRA_TRY(store.connection().cached(
        "INSERT INTO cloud_command_inbox(company_id,id,hub_sequence,command_json,local_state) "
        "VALUES (?1,?2,?3,?4,'custody_pending')"));
    stmt.bind(1, store.company_id()).bind(2, id);
    if (auto sequence = json_integer_member(command, "hub_sequence")) {
      stmt.bind(3, *sequence);
    } else {
      stmt.bind(3, nullptr);
    }
    stmt.bind(4, canonical_json(command));
    TOVRA_TRY(stmt.run());
    return {};
  }
  for (std::string_view key : kImmutableMembers) {
    if (json_member(saved->command, key) != json_member(command, key)) {
      return refuse("A redelivered command changed its immutable content.");
    }
  }
  const nlohmann::json& cancel = json_member(command, "cancel_requested_at");
  if (!cancel.is_null() && json_member(saved->command, "cancel_requested_at").is_null() &&
      saved->command.is_object()) {
    saved->command["cancel_requested_at"] = cancel;
    auto stmt = TOVRA_TRY(
        store.connection().cached("UPDATE cloud_command_inbox SET command_json=?3 WHERE company_id=?1 AND id=?2"));
    stmt.bind(1, store.company_id()).bind(2, id).bind(3, canonical_json(saved->command));
    TOVRA_TRY(stmt.run());
  }
  return {};
}

StoreResult<void> refuse_fenced_negative(Store& store, const nlohmann::json& command, std::string_view id) {
  if (is_authority_command(command) && TOVRA_TRY(check_authority_fences(store, id))) {
    return refuse("A committed authority freeze requires reconciliation, not a negative outcome.");
  }
  return {};
}

StoreResult<void> apply_answer(Store& store, std::string_view device_id, std::string_view incarnation,
                               const nlohmann::json& answer) {
  TOVRA_TRY(accept_cloud_command(store, device_id, answer));
  const std::string* id = json_text_member(answer, "id");
  if (id == nullptr || id->empty()) return refuse("The cloud command is incomplete.");
  auto saved = TOVRA_TRY(load_cloud_command(store, *id));
  if (!saved) return refuse("Cloud command is missing.");
  const std::string* state = json_text_member(answer, "state");
  if (state == nullptr || state->empty()) return refuse("The cloud command is incomplete.");
  if (is_negative_state(*state)) TOVRA_TRY(refuse_fenced_negative(store, saved->command, *id));

  std::optional<std::string> grant;
  if (const std::string* text = json_text_member(answer, "custody_grant"); text != nullptr && !text->empty()) {
    grant = *text;
  }
  if (!grant && (saved->custody_grant || *state == "accepted" || *state == "refused")) {
    return refuse("The terminal response lost its custody grant.");
  }
  if (grant) {
    const std::string* custody_incarnation = json_text_member(answer, "custody_incarnation");
    bool same_incarnation = custody_incarnation != nullptr && *custody_incarnation == incarnation;
    if (!same_incarnation || (saved->custody_grant && *saved->custody_grant != *grant)) {
      return refuse("The custody grant belongs to another execution.");
    }
  }
  if (saved->incarnation && *saved->incarnation != incarnation) {
    return refuse("The command belongs to another replica incarnation.");
  }

  std::string target;
  if (*state == "accepted") {
    target = "reported";
  } else if (is_negative_state(*state)) {
    target = *state;
  } else if (grant && (*state == "in_custody" || *state == "waiting_dependency" || *state == "cancel_requested")) {
    target = saved->local_state == "custody_pending" ? std::string("held") : saved->local_state;
  } else {
    return refuse("Cloud did not grant custody of this command.");
  }

  const std::string& current = saved->local_state;
  if (is_recorded_outcome(current) && target != current) {
    return refuse("A recorded command outcome cannot be changed.");
  }
  if (current == "executed") {
    if (target != "executed" && target != "reported") {
      return refuse("An executed command cannot become a negative outcome.");
    }
    if (target == "reported") {
      auto stmt = TOVRA_TRY(
          store.connection().cached("SELECT receipt_id FROM cloud_command_inbox WHERE company_id=?1 AND id=?2"));
      stmt.bind(1, store.company_id()).bind(2, *id);
      std::optional<std::string> receipt_id;
      if (TOVRA_TRY(stmt.step())) receipt_id = stmt.column_optional_text(0);
      const std::string* answered = json_text_member(answer, "result_receipt_id");
      if (!receipt_id || answered == nullptr || *answered != *receipt_id) {
        return refuse("Cloud acknowledged a different execution receipt.");
      }
    }
  }

  bool acknowledged = *state == "accepted" || is_negative_state(*state);
  auto stmt = TOVRA_TRY(store.connection().cached(
      "UPDATE cloud_command_inbox SET local_state=?3,custody_grant=?4,incarnation=?5,"
      "cloud_acknowledged=MAX(cloud_acknowledged,?6) WHERE company_id=?1 AND id=?2"));
  stmt.bind(1, store.company_id()).bind(2, *id).bind(3, target).bind(4, grant);
  if (grant) {
    stmt.bind(5, incarnation);
  } else {
    stmt.bind(5, nullptr);
  }
  stmt.bind(6, acknowledged ? 1 : 0);
  TOVRA_TRY(stmt.run());
  return {};
}

StoreResult<void> settle_refusal(Store& store, std::string_view command_id, std::string_view outcome,
                                 std::string_view reason) {
  auto saved = TOVRA_TRY(load_cloud_command(store, command_id));
  if (!saved) return refuse("Cloud command is missing.");
  if (!saved->custody_grant) return refuse("Cloud has not granted custody.");
  TOVRA_TRY(refuse_fenced_negative(store, saved->command, command_id));
  const std::string& state = saved->local_state;
  if (state == "held" || state == "waiting_dependency") {
    nlohmann::json refusal = {
        {"cloudCommandId", std::string(command_id)},
        {"custodyGrant", *saved->custody_grant},
        {"authorityEpoch", json_member(saved->command, "authority_epoch")},
        {"hubSequence", json_member(saved->command, "hub_sequence")},
        {"payloadHash", json_member(saved->command, "payload_hash")},
        {"outcome", std::string(outcome)},
        {"reason", std::string(reason)},
        {"reportedAt", now_rfc3339()},
    };
    TOVRA_TRY(queue_saved_command_outcome(store, command_id, refusal));
    auto stmt = TOVRA_TRY(store.connection().cached(
        "UPDATE cloud_command_inbox SET local_state=?3,outcome_json=?4 WHERE company_id=?1 AND id=?2"));
    stmt.bind(1, store.company_id()).bind(2, command_id).bind(3, outcome).bind(4, canonical_json(refusal));
    TOVRA_TRY(stmt.run());
    return {};
  }
  if (is_negative_state(state)) {
    auto stmt = TOVRA_TRY(
        store.connection().cached("SELECT outcome_json FROM cloud_command_inbox WHERE company_id=?1 AND id=?2"));
    stmt.bind(1, store.company_id()).bind(2, command_id);
    std::optional<std::string> text;
    if (TOVRA_TRY(stmt.step())) text = stmt.column_optional_text(0);
    if (!text) return refuse("This outcome was settled by cloud.");
    JsonParseResult parsed = parse_json_limited(*text);
    if (!parsed.ok()) return refuse("This outcome was settled by cloud.");
    const std::string* saved_outcome = json_text_member(parsed.value, "outcome");
    const std::string* saved_reason = json_text_member(parsed.value, "reason");
    if (saved_outcome == nullptr || *saved_outcome != outcome || saved_reason == nullptr ||
        *saved_reason != reason) {
      return refuse("A recorded refusal cannot be changed.");
    }
    return queue_saved_command_outcome(store, command_id, parsed.value);
  }
  return refuse("Only an unexecuted command in custody can be refused.");
}

}  // namespace

StoreResult<void> file_cloud_command(Store& store, std::string_view /*device_id*/, const nlohmann::json& command) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  return store_in_savepoint(store, [&] { return file_in_savepoint(store, command); });
}

StoreResult<void> apply_cloud_custody_response(Store& store, std::string_view device_id,
                                               std::string_view replica_incarnation,
                                               const nlohmann::json& response) {
  return store_in_savepoint(store, [&] { return apply_answer(store, device_id, replica_incarnation, response); });
}

StoreResult<void> store_cloud_command_refusal(Store& store, std::string_view command_id,
                                              std::string_view outcome, std::string_view reason) {
  TOVRA_TRY(ensure_cloud_command_inbox(store.connection()));
  return store_in_savepoint(store, [&] { return settle_refusal(store, command_id, outcome, reason); });
}

StoreResult<void> queue_saved_command_outcome(Store& store, std::string_view command_id,
                                              const nlohmann::json& outcome) {
  PendingMutation mutation{"cloud-result-" + std::string(command_id), "cloud_command_outcomes", "insert",
                           std::string(command_id), outcome, text_or_empty(outcome, "reportedAt")};
  TOVRA_TRY(upsert_pending_mutation(store.connection(), store.company_id(), mutation));
  store_mark_table_changed(store, "pending_mutations");
  return {};
}

StoreResult<void> queue_command_execution_result(Store& store, std::string_view command_id,
                                                 std::string_view receipt_table, const StoredRow& receipt) {
  PendingMutation mutation{"cloud-result-" + std::string(command_id), std::string(receipt_table), "insert",
                           text_or_empty(receipt, "id"), receipt, text_or_empty(receipt, "created_at")};
  TOVRA_TRY(upsert_pending_mutation(store.connection(), store.company_id(), mutation));
  store_mark_table_changed(store, "pending_mutations");
  return {};
}

StoreResult<StoredRow> load_command_execution_receipt(Store& store, std::string_view command_id) {
  auto record = TOVRA_TRY(load_cloud_command(store, command_id));
  std::optional<std::string> receipt_id;
  {
    auto stmt = TOVRA_TRY(
        store.connection().cached("SELECT receipt_id FROM cloud_command_inbox WHERE company_id=?1 AND id=?2"));
    stmt.bind(1, store.company_id()).bind(2, command_id);
    if (TOVRA_TRY(stmt.step())) receipt_id = stmt.column_optional_text(0);
  }
  if (!record || !receipt_id) return refuse("The saved execution receipt is missing.");
  std::string_view table = receipt_table_for_command(record->command);
  auto row = TOVRA_TRY(table_rows_for_descriptor(store.connection(), table, *receipt_id));
  if (!row) return refuse("The saved execution receipt is missing.");
  return std::move(*row);
}

StoreResult<std::vector<std::string>> next_device_commands(Store& store, std::string_view device_id,
                                                           std::int64_t limit) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_cloud_command_inbox(connection));
  TOVRA_TRY(ensure_command_poll_cursor(connection));
  return connection.query_texts(
      "SELECT id FROM cloud_command_inbox WHERE company_id=?1 AND cloud_acknowledged=0 AND "
      "json_extract(command_json,'$.target_device_id')=?2 ORDER BY hub_sequence <= "
      "COALESCE((SELECT hub_sequence FROM cloud_command_poll_cursor WHERE company_id=?1 AND device_id=?2),0), "
      "hub_sequence LIMIT ?3",
      {store.company_id(), std::string(device_id), limit});
}

}  // namespace tovra::store
