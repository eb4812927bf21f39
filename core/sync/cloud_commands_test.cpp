#include "core/sync/cloud_commands.h"

#include <gtest/gtest.h>

#include "core/store/digest.h"
#include "core/sync/authority_test_fixture.h"
#include "core/sync/cloud_command_inbox.h"

namespace tovra::store {
namespace {

using test::CommandStoreTest;
using test::kCompany;
using test::kHub;

using CloudCommandsTest = CommandStoreTest;

void expect_refused(const StoreResult<void>& result, const std::string& message) {
  ASSERT_FALSE(result) << "expected: " << message;
  EXPECT_TRUE(result.error().is_write_refused(message)) << result.error().text();
}

TEST_F(CloudCommandsTest, AcceptFilesANewCommandAsCustodyPending) {
  EXPECT_FALSE(*db().table_exists("cloud_command_inbox"));
  auto cmd = command("cmd-1", 1);
  ASSERT_TRUE(accept_cloud_command(store(), kHub, cmd));
  auto stmt = *db().prepare(
      "SELECT hub_sequence,command_json,local_state,attempts,cloud_acknowledged,custody_grant IS NULL "
      "FROM cloud_command_inbox WHERE company_id='co-1' AND id='cmd-1'");
  ASSERT_TRUE(*stmt.step());
  EXPECT_EQ(stmt.column_int64(0), 1);
  EXPECT_EQ(stmt.column_text(1), canonical_json(cmd));
  EXPECT_EQ(stmt.column_text(2), "custody_pending");
  EXPECT_EQ(stmt.column_int64(3), 0);
  EXPECT_EQ(stmt.column_int64(4), 0);
  EXPECT_EQ(stmt.column_int64(5), 1);
}

TEST_F(CloudCommandsTest, AcceptRefusesMalformedOrMisaddressedCommands) {
  constexpr const char* kIncomplete = "The cloud command is incomplete.";
  constexpr const char* kElsewhere = "The cloud command is not addressed to this workspace.";
  auto with = [](const char* key, nlohmann::json value) {
    auto cmd = command("cmd-1", 1);
    cmd[key] = std::move(value);
    return cmd;
  };
  auto without = [](const char* key) {
    auto cmd = command("cmd-1", 1);
    cmd.erase(key);
    return cmd;
  };
  auto empty_id_elsewhere = with("id", "");
  empty_id_elsewhere["company_id"] = "co-2";
  auto no_wire_no_id = without("payload_wire");
  no_wire_no_id.erase("id");
  struct Case {
    const char* name;
    nlohmann::json command;
    std::string device;
    const char* message;
  } cases[] = {
      {"no payload_wire", no_wire_no_id, kHub, kIncomplete},
      {"hash mismatch", with("payload_hash", sha256_hex("other")), kHub,
       "The command payload does not match its hash."},
      {"empty id, other company", empty_id_elsewhere, kHub, kIncomplete},
      {"other company", with("company_id", "co-2"), kHub, kElsewhere},
      {"other device", with("target_device_id", "hub-2"), kHub, kElsewhere},
      {"empty device id", command("cmd-1", 1, {{"n", 1}}, "stock.adjust", "stock", ""), "", kElsewhere},
      {"payload_json a string", with("payload_json", "{}"), kHub, kElsewhere},
      {"hub_sequence 1.0", with("hub_sequence", 1.0), kHub, kElsewhere},
      {"hub_sequence 0", with("hub_sequence", 0), kHub, kElsewhere},
      {"hub_sequence negative", with("hub_sequence", -4), kHub, kElsewhere},
      {"authority_epoch 0", with("authority_epoch", 0), kHub, kElsewhere},
      {"depends_on an object", with("depends_on", nlohmann::json::object()), kHub, kElsewhere},
      {"empty type", with("type", ""), kHub, kIncomplete},
      {"no operation_family", without("operation_family"), kHub, kIncomplete},
      {"actor not text", with("actor_user_id", 5), kHub, kIncomplete},
      {"no expires_at", without("expires_at"), kHub, kIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_refused(accept_cloud_command(store(), c.device, c.command), c.message);
  }
  EXPECT_EQ(count("SELECT count(*) FROM cloud_command_inbox"), 0);
}

TEST_F(CloudCommandsTest, RedeliveryMayOnlyAddACancellation) {
  auto cmd = command("cmd-1", 1);
  cmd["approval_proof"] = nullptr;
  ASSERT_TRUE(accept_cloud_command(store(), kHub, cmd));
  auto saved = [&] { return (*load_cloud_command(store(), "cmd-1"))->command; };

  auto same = command("cmd-1", 1);  // omits approval_proof: still the same
  same["state"] = "in_custody";
  ASSERT_TRUE(accept_cloud_command(store(), kHub, same));
  EXPECT_EQ(saved(), cmd);

  auto changed = command("cmd-1", 1, {{"n", 2}});
  expect_refused(accept_cloud_command(store(), kHub, changed), "A redelivered command changed its immutable content.");

  auto cancelled = cmd;
  cancelled["cancel_requested_at"] = "2024-01-01T00:00:00Z";
  ASSERT_TRUE(accept_cloud_command(store(), kHub, cancelled));
  EXPECT_EQ(saved(), cancelled);
  cancelled["cancel_requested_at"] = "2025-01-01T00:00:00Z";
  ASSERT_TRUE(accept_cloud_command(store(), kHub, cancelled));
  EXPECT_EQ(saved()["cancel_requested_at"], "2024-01-01T00:00:00Z");

  // Another command reusing the hub sequence fails in the database.
  auto clash = accept_cloud_command(store(), kHub, command("cmd-2", 1));
  ASSERT_FALSE(clash);
  EXPECT_EQ(clash.error().kind(), StoreError::Kind::Sqlite);
}

TEST_F(CloudCommandsTest, LoadAndAttempts) {
  ASSERT_TRUE(ensure_cloud_command_inbox(db()));
  EXPECT_EQ(*load_cloud_command(store(), "nope"), std::nullopt);
  exec("INSERT INTO cloud_command_inbox(company_id,id,hub_sequence,command_json,local_state) "
       "VALUES('co-1','bad',1,'{not json','custody_pending'),('co-2','cmd-1',1,'{}','custody_pending')");
  auto bad = load_cloud_command(store(), "bad");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().is_write_refused("The saved cloud command is unreadable."));
  EXPECT_EQ(*load_cloud_command(store(), "cmd-1"), std::nullopt);  // another company's

  ASSERT_TRUE(record_cloud_command_attempt(store(), "bad", "first"));
  ASSERT_TRUE(record_cloud_command_attempt(store(), "bad", "second"));
  ASSERT_TRUE(record_cloud_command_attempt(store(), "missing", "ignored"));
  EXPECT_EQ(count("SELECT attempts FROM cloud_command_inbox WHERE id='bad'"), 2);
  EXPECT_EQ(count("SELECT last_error='second' FROM cloud_command_inbox WHERE id='bad'"), 1);
}

TEST_F(CloudCommandsTest, RefusalNeedsAKnownOutcomeAndAReason) {
  auto cmd = command("cmd-1", 1);
  hold(cmd);
  struct Case {
    const char* outcome;
    std::string reason;
    bool valid;
  } cases[] = {
      {"REFUSED", "no", false},
      {"rejected", "no", false},
      {"refused", "", false},
      {"refused", std::string(2001, 'x'), false},
      {"refused", std::string(2000, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + " " + std::to_string(c.reason.size()));
    auto result = record_cloud_command_refusal(store(), "cmd-1", c.outcome, c.reason);
    if (c.valid) {
      EXPECT_TRUE(result) << result.error().text();
    } else {
      expect_refused(result, "A valid refusal outcome and reason are required.");
    }
  }
  EXPECT_EQ(local_state("cmd-1"), "refused");
  EXPECT_EQ(count("SELECT count(*) FROM pending_mutations WHERE id='cloud-result-cmd-1' AND "
                  "\"table\"='cloud_command_outcomes' AND record_id='cmd-1'"),
            1);
  // The same refusal again re-queues; another reason is refused.
  ASSERT_TRUE(record_cloud_command_refusal(store(), "cmd-1", "refused", std::string(2000, 'x')));
  expect_refused(record_cloud_command_refusal(store(), "cmd-1", "refused", "other"),
                 "A recorded refusal cannot be changed.");
}

TEST_F(CloudCommandsTest, DeviceIdentityAndIncarnationChecks) {
  expect_refused(require_replica_incarnation(store(), kHub, "", command("cmd-1", 1)),
                 "A replica incarnation is required.");
  EXPECT_FALSE(*db().table_exists("cloud_command_inbox"));
  auto too_long = require_device_identity(store(), std::string(201, 'd'));
  ASSERT_FALSE(too_long);
  EXPECT_TRUE(too_long.error().is_write_refused("A valid device identity is required."));
  EXPECT_FALSE(require_device_identity(store(), ""));
  auto first = require_device_identity(store(), std::string(200, 'd'));
  ASSERT_TRUE(first);
  EXPECT_EQ(*require_device_identity(store(), std::string(200, 'd')), *first);
}

TEST_F(CloudCommandsTest, PendingCommandsAndCursors) {
  for (int sequence : {9, 3, 7, 5}) {
    ASSERT_TRUE(accept_cloud_command(store(), kHub, command("cmd-" + std::to_string(sequence), sequence)));
  }
  ASSERT_TRUE(accept_cloud_command(store(), "till-1",
                                   command("other", 4, {{"n", 1}}, "stock.adjust", "stock", "till-1")));
  exec("UPDATE cloud_command_inbox SET cloud_acknowledged=1 WHERE id='cmd-9'");
  EXPECT_EQ(*pending_cloud_commands_for_device(store(), kHub), (std::vector<std::string>{"cmd-3", "cmd-5", "cmd-7"}));

  auto cursor = [&] { return count("SELECT hub_sequence FROM cloud_command_poll_cursor WHERE device_id='hub-1'"); };
  ASSERT_TRUE(record_command_poll_cursor(store(), kHub, "cmd-5"));
  EXPECT_EQ(cursor(), 5);
  EXPECT_EQ(*next_device_commands(store(), kHub, 32), (std::vector<std::string>{"cmd-7", "cmd-3", "cmd-5"}));
  ASSERT_TRUE(record_command_poll_cursor(store(), kHub, "other"));  // another device's command
  ASSERT_TRUE(record_command_poll_cursor(store(), kHub, "missing"));
  EXPECT_EQ(cursor(), 5);
  ASSERT_TRUE(record_command_poll_cursor(store(), kHub, "cmd-3"));  // an older one lowers it
  EXPECT_EQ(cursor(), 3);

  EXPECT_EQ(*load_command_listing_cursor(store(), kHub), std::nullopt);
  ASSERT_TRUE(save_command_listing_cursor(store(), kHub, 12));
  ASSERT_TRUE(save_command_listing_cursor(store(), kHub, 0));
  EXPECT_EQ(*load_command_listing_cursor(store(), kHub), 0);
  auto negative = save_command_listing_cursor(store(), kHub, -1);
  ASSERT_FALSE(negative);
  EXPECT_EQ(negative.error().kind(), StoreError::Kind::Sqlite);
}

TEST(CloudCommandReceiptTable, ChosenByCommandType) {
  struct Case {
    nlohmann::json type;
    const char* table;
  } cases[] = {
      {"expense.pay", "expense_command_receipts"},
      {"expense.post", "expense_command_receipts"},
      {"expense.reverse", "expense_command_receipts"},
      {"expense.evidence", "expense_command_receipts"},
      {"expense.payment", "replenishment_command_receipts"},
      {"Expense.pay", "replenishment_command_receipts"},
      {"stock.receive", "backoffice_operation_receipts"},
      {"invoice.issue", "backoffice_operation_receipts"},
      {"product.classify", "replenishment_command_receipts"},
      {"stock.transfer", "replenishment_command_receipts"},
      {"requisition.submit", "replenishment_command_receipts"},
      {5, "replenishment_command_receipts"},
      {nullptr, "replenishment_command_receipts"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(receipt_table_for_command({{"type", c.type}}), c.table) << c.type.dump();
  }
  EXPECT_EQ(receipt_table_for_command(nlohmann::json::object()), "replenishment_command_receipts");
}

class CommandReferencesTest : public CommandStoreTest {
 protected:
  void insert_location(const std::string& id, const std::string& company, bool deleted) {
    auto done = db().execute(
        "INSERT INTO locations(id,company_id,created_at,updated_at,version,deleted_at,name,code) "
        "VALUES(?1,?2,'2024-01-01T00:00:00Z','2024-01-01T00:00:00Z',1,?3,'Main',?1)",
        {id, company, deleted ? SqlValue(std::string("2024-02-01T00:00:00Z")) : SqlValue(nullptr)});
    ASSERT_TRUE(done) << done.error().text();
  }
};

TEST_F(CommandReferencesTest, DecidesWhetherAReferencedRecordMayBeUsed) {
  insert_location("loc-live", kCompany, false);
  insert_location("loc-gone", kCompany, true);
  insert_location("loc-theirs", "co-2", false);
  insert_location("loc-retired", kCompany, false);
  exec("CREATE TABLE sync_retired_records(company_id TEXT NOT NULL,table_name TEXT NOT NULL,record_id TEXT NOT "
       "NULL,PRIMARY KEY(company_id,table_name,record_id));"
       "INSERT INTO sync_retired_records VALUES('co-1','locations','loc-retired')");

  auto live = check_command_references(store(), "locations", "loc-live");
  ASSERT_TRUE(live) << live.error().text();
  ASSERT_TRUE(std::holds_alternative<StoredRow>(*live));
  EXPECT_EQ(std::get<StoredRow>(*live)["id"], "loc-live");

  const std::pair<const char*, const char*> refusals[] = {
      {"loc-retired", "A referenced record is permanently retired."},
      {"loc-gone", "A referenced record is no longer available in this business."},
      {"loc-theirs", "A referenced record is no longer available in this business."},
  };
  for (const auto& [id, reason] : refusals) {
    auto result = check_command_references(store(), "locations", id);
    ASSERT_TRUE(result) << id;
    EXPECT_EQ(std::get<ReferenceRefusal>(*result), (ReferenceRefusal{"refused", reason})) << id;
  }

  auto missing = check_command_references(store(), "locations", "loc-none");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is_write_refused("Download the command's referenced records before execution."));
  auto unknown = check_command_references(store(), "gadgets", "g-1");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().text(), "no table named gadgets in the workspace schema");
}

TEST_F(CloudCommandsTest, CompanyMoveRefusedWithHistory) {
  ASSERT_TRUE(check_company_move(store()));
  insert_authority("auth-1", "stock", kHub, 1, "", /*deleted=*/true);
  expect_refused(check_company_move(store()),
                 "Cloud command, approval and authority history belongs to this business and cannot be moved to "
                 "another company.");
}

TEST_F(CloudCommandsTest, CompanyMoveRefusedWithCommands) {
  ASSERT_TRUE(accept_cloud_command(store(), kHub, command("cmd-1", 1)));
  EXPECT_FALSE(check_company_move(store()));
}

TEST_F(CloudCommandsTest, RestoreCustodyGuardsAndClearsReplicaState) {
  expect_refused(check_restore_custody(store()), "Restore custody checks require a transaction.");
  EXPECT_FALSE(*db().table_exists("cloud_command_inbox"));

  std::string own = incarnation();  // creates cloud_replica_identity
  ASSERT_TRUE(ensure_application_report_tables(store()));
  exec("CREATE TABLE sync_resource_installations(company_id TEXT NOT NULL,resource TEXT);"
       "INSERT INTO sync_resource_installations VALUES('co-1','products'),('co-2','products');"
       "INSERT INTO application_report_sequences(company_id,replica_id,incarnation,sequence) "
       "VALUES('co-1','hub-1','i',3)");
  ASSERT_TRUE(accept_cloud_command(store(), kHub, command("cmd-1", 1)));
  {
    auto guard = SavepointGuard::begin(store());
    ASSERT_TRUE(guard);
    expect_refused(check_restore_custody(store()),
                   "Reconcile this workspace's cloud commands before restoring a backup.");
  }
  EXPECT_EQ(count("SELECT count(*) FROM cloud_replica_identity"), 1);

  exec("UPDATE cloud_command_inbox SET cloud_acknowledged=1");
  auto guard = SavepointGuard::begin(store());
  ASSERT_TRUE(guard);
  auto result = check_restore_custody(store());
  ASSERT_TRUE(result) << result.error().text();
  ASSERT_TRUE(guard->commit());
  EXPECT_EQ(count("SELECT count(*) FROM cloud_replica_identity"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM application_report_sequences"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sync_resource_installations"), 1);  // the other company's row stays
  EXPECT_EQ(count("SELECT count(*) FROM cloud_command_inbox"), 1);
  EXPECT_FALSE(*db().table_exists("terminal_application_state"));
}

TEST_F(CloudCommandsTest, OutcomeRequeuesWhatTheCloudHasNotAcknowledged) {
  auto missing = cloud_command_outcome(store(), "nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), StoreError::Kind::Sqlite);

  // A refused, unacknowledged command: only its outcome.
  hold(command("cmd-1", 1));
  ASSERT_TRUE(record_cloud_command_refusal(store(), "cmd-1", "refused", "Stock is short."));
  exec("DELETE FROM pending_mutations");
  ASSERT_TRUE(cloud_command_outcome(store(), "cmd-1"));
  EXPECT_EQ(count("SELECT count(*) FROM pending_mutations WHERE id='cloud-result-cmd-1' AND "
                  "\"table\"='cloud_command_outcomes' AND json_extract(payload,'$.reason')='Stock is short.'"),
            1);

  // An executed, acknowledged command: only its execution result.
  hold(command("cmd-2", 2, {{"n", 1}}, "stock.receive"));
  exec("INSERT INTO backoffice_operation_receipts(id,company_id,created_at,updated_at,version,request_id,command,"
       "actor_id,device_id,body_hash,result_json) VALUES('rcpt-2','co-1','2024-03-01T00:00:00Z',"
       "'2024-03-01T00:00:00Z',1,'req','stock.receive','user-1','hub-1','h','{}');"
       "UPDATE cloud_command_inbox SET local_state='executed',receipt_id='rcpt-2',cloud_acknowledged=1,"
       "outcome_json='{\"outcome\":\"refused\"}' WHERE id='cmd-2'");
  ASSERT_TRUE(cloud_command_outcome(store(), "cmd-2"));
  EXPECT_EQ(count("SELECT count(*) FROM pending_mutations WHERE id='cloud-result-cmd-2' AND "
                  "\"table\"='backoffice_operation_receipts' AND record_id='rcpt-2' AND "
                  "created_at='2024-03-01T00:00:00Z'"),
            1);

  exec("UPDATE cloud_command_inbox SET cloud_acknowledged=0,outcome_json='{broken' WHERE id='cmd-2'");
  expect_refused(cloud_command_outcome(store(), "cmd-2"), "The saved command outcome is unreadable.");
  exec("UPDATE cloud_command_inbox SET outcome_json=NULL,receipt_id='gone' WHERE id='cmd-2'");
  expect_refused(cloud_command_outcome(store(), "cmd-2"), "The saved execution receipt is missing.");
}

}  // namespace
}  // namespace tovra::store
