#include "core/sync/cloud_command_inbox.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/sync/authority_test_fixture.h"

namespace tovra::store {
namespace {

using test::CommandStoreTest;
using test::kHub;

class CloudCommandInboxTest : public CommandStoreTest {
 protected:
  StoreResult<void> respond(const nlohmann::json& response) {
    return require_replica_incarnation(store(), kHub, incarnation(), response);
  }
  std::int64_t acknowledged(const std::string& id) {
    return count("SELECT cloud_acknowledged FROM cloud_command_inbox WHERE id='" + id + "'");
  }
};

// Each row: how the command stands before the answer, the cloud's answer,
// and the resulting state (or the refusal).
TEST_F(CloudCommandInboxTest, CustodyAnswers) {
  struct Case {
    const char* name;
    std::function<void(const nlohmann::json& cmd)> before;
    std::function<nlohmann::json(const nlohmann::json& cmd)> answer;
    const char* state_after;  // nullptr: refused
    const char* refusal;
    int acknowledged_after;
  };
  auto nothing = [](const nlohmann::json&) {};
  auto held = [this](const nlohmann::json& cmd) { hold(cmd); };
  auto executed = [this](const nlohmann::json& cmd) {
    hold(cmd);
    exec("UPDATE cloud_command_inbox SET local_state='executed',receipt_id='rcpt-1'");
  };
  auto state = [this](const char* s, const char* grant = "grant-1") {
    return [this, s, grant](const nlohmann::json& cmd) { return answer(cmd, s, grant); };
  };
  const Case cases[] = {
      {"granted", nothing, state("in_custody"), "held", nullptr, 0},
      {"waiting is held first", nothing, state("waiting_dependency"), "held", nullptr, 0},
      {"expired before custody", nothing, state("expired", ""), "expired", nullptr, 1},
      {"expired after custody without grant", held, state("expired", ""), nullptr,
       "The terminal response lost its custody grant.", 0},
      {"accepted without grant", nothing, state("accepted", ""), nullptr,
       "The terminal response lost its custody grant.", 0},
      {"another grant", held, state("in_custody", "grant-2"), nullptr,
       "The custody grant belongs to another execution.", 0},
      {"unknown state", nothing, state("queued"), nullptr, "Cloud did not grant custody of this command.", 0},
      {"accepted with the receipt", executed,
       [this](const nlohmann::json& cmd) {
         auto a = answer(cmd, "accepted");
         a["result_receipt_id"] = "rcpt-1";
         return a;
       },
       "reported", nullptr, 1},
      {"accepted with another receipt", executed,
       [this](const nlohmann::json& cmd) {
         auto a = answer(cmd, "accepted");
         a["result_receipt_id"] = "rcpt-2";
         return a;
       },
       nullptr, "Cloud acknowledged a different execution receipt.", 0},
      {"executed then refused", executed, state("refused"), nullptr,
       "An executed command cannot become a negative outcome.", 0},
      {"refused then accepted",
       [this](const nlohmann::json& cmd) {
         hold(cmd);
         ASSERT_TRUE(respond(answer(cmd, "refused")));
       },
       state("accepted"), nullptr, "A recorded command outcome cannot be changed.", 1},
      {"no state", nothing, state(""), nullptr, "The cloud command is incomplete.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_workspace();
    auto cmd = command("cmd-1", 1);
    c.before(cmd);
    auto result = respond(c.answer(cmd));
    if (c.state_after != nullptr) {
      ASSERT_TRUE(result) << result.error().text();
      EXPECT_EQ(local_state("cmd-1"), c.state_after);
      EXPECT_EQ(acknowledged("cmd-1"), c.acknowledged_after);
    } else {
      ASSERT_FALSE(result);
      EXPECT_TRUE(result.error().is_write_refused(c.refusal)) << result.error().text();
    }
  }
}

TEST_F(CloudCommandInboxTest, FailedFirstAnswerFilesNothing) {
  EXPECT_FALSE(respond(answer(command("cmd-1", 1), "queued")));
  EXPECT_EQ(local_state("cmd-1"), "<none>");
}

TEST_F(CloudCommandInboxTest, AnswerFromAnotherIncarnationIsRefused) {
  auto cmd = command("cmd-1", 1);
  hold(cmd);
  auto other = require_replica_incarnation(store(), kHub, "0f8fad5b-d9cb-469f-a165-70867728950e",
                                           answer(cmd, "in_custody"));
  ASSERT_FALSE(other);
  EXPECT_TRUE(other.error().is_write_refused("The custody grant belongs to another execution."));
}

TEST_F(CloudCommandInboxTest, RefusalOnlyForUnexecutedCommandsInCustody) {
  ASSERT_TRUE(accept_cloud_command(store(), kHub, command("pending", 1)));
  auto no_grant = record_cloud_command_refusal(store(), "pending", "refused", "no");
  EXPECT_TRUE(no_grant.error().is_write_refused("Cloud has not granted custody.")) << no_grant.error().text();
  EXPECT_TRUE(record_cloud_command_refusal(store(), "missing", "refused", "no")
                  .error()
                  .is_write_refused("Cloud command is missing."));

  hold(command("done", 2));
  exec("UPDATE cloud_command_inbox SET local_state='executed',receipt_id='r' WHERE id='done'");
  EXPECT_TRUE(record_cloud_command_refusal(store(), "done", "refused", "no")
                  .error()
                  .is_write_refused("Only an unexecuted command in custody can be refused."));

  hold(command("by-cloud", 3));
  ASSERT_TRUE(respond(answer(command("by-cloud", 3), "cancelled")));
  EXPECT_TRUE(record_cloud_command_refusal(store(), "by-cloud", "cancelled", "no")
                  .error()
                  .is_write_refused("This outcome was settled by cloud."));

  // A frozen authority command can no longer end negatively.
  auto freeze = command("freeze-1", 4, {{"n", 1}}, "authority.freeze");
  hold(freeze);
  exec("CREATE TABLE authority_initial_fences(company_id TEXT NOT NULL,operation_family TEXT NOT NULL,"
       "command_id TEXT NOT NULL,enrollment_id TEXT NOT NULL,device_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
       "frozen_at TEXT NOT NULL,PRIMARY KEY(company_id,operation_family),UNIQUE(company_id,command_id));"
       "INSERT INTO authority_initial_fences VALUES('co-1','stock','freeze-1','e','hub-1','i','t')");
  constexpr const char* kFrozen = "A committed authority freeze requires reconciliation, not a negative outcome.";
  EXPECT_TRUE(record_cloud_command_refusal(store(), "freeze-1", "refused", "no").error().is_write_refused(kFrozen));
  EXPECT_TRUE(respond(answer(freeze, "expired")).error().is_write_refused(kFrozen));
  EXPECT_EQ(local_state("freeze-1"), "held");
}

}  // namespace
}  // namespace tovra::store
