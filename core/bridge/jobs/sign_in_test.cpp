// The activity trace of a refused local sign-in on a real workspace file.
#include "core/bridge/jobs/sign_in.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "core/bridge/jobs/job_test_fixture.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;
using testing::error_of;

class SignInJobs : public testing::WorkspaceJobTest {
 protected:
  Result<void> record(const FailedSignIn& attempt, std::int64_t handle = 0) {
    handle = handle == 0 ? handle_ : handle;
    return run_on_workspace_thread(
        [=](WorkspaceRegistry& registry) { return record_failed_sign_in_job(registry, handle, attempt); });
  }
  json audit_rows() {
    return with_store([](store::Store& s) {
      json rows = json::array();
      auto statement = s.connection().prepare(
          "SELECT id,company_id,created_at,updated_at,version,actor_id,actor,action,entity,entity_id,metadata "
          "FROM audit_logs ORDER BY action DESC");
      while (*statement->step()) {
        json row;
        for (int i = 0; i < statement->column_count(); ++i) {
          row[statement->column_name(i)] = statement->column_type(i) == SQLITE_INTEGER
                                               ? json(statement->column_int64(i))
                                               : json(statement->column_text(i));
        }
        rows.push_back(row);
      }
      return rows;
    });
  }
};

TEST_F(SignInJobs, WrongPasswordWritesOneRowNamedAfterTheUser) {
  ASSERT_TRUE(record({"u1", "", "till-1", "Till 1", "password", 3, false}));
  json rows = audit_rows();
  ASSERT_EQ(rows.size(), 1u);
  const json& row = rows[0];
  EXPECT_TRUE(std::regex_match(row["id"].get<std::string>(), std::regex("activity-[0-9a-z]+-[0-9a-z]+-0")))
      << row["id"];
  EXPECT_EQ(row["company_id"], "co-1");
  EXPECT_EQ(row["created_at"], row["updated_at"]);
  EXPECT_TRUE(std::regex_match(row["created_at"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(row["version"], 1);
  EXPECT_EQ(row["actor_id"], "u1");
  EXPECT_EQ(row["actor"], "System");
  EXPECT_EQ(row["action"], "auth.sign_in_failed");
  EXPECT_EQ(row["entity"], "app_user");
  EXPECT_EQ(row["entity_id"], "u1");
  EXPECT_EQ(row["metadata"],
            R"({"attempts":3,"deviceId":"till-1","deviceName":"Till 1","method":"password","source":"event"})");
}

TEST_F(SignInJobs, TheLockingAttemptWritesASecondRowWithItsOwnId) {
  ASSERT_TRUE(record({"u1", "Amina", "till-1", "Till 1", "pin", 5, true}));
  json rows = audit_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["action"], "auth.sign_in_failed");
  EXPECT_EQ(rows[1]["action"], "auth.locked_out");
  const std::string first = rows[0]["id"], second = rows[1]["id"];
  EXPECT_TRUE(first.ends_with("-0")) << first;
  EXPECT_TRUE(second.ends_with("-1")) << second;
  EXPECT_NE(first.substr(0, first.size() - 2), second.substr(0, second.size() - 2));
  for (const json& row : rows) {
    EXPECT_EQ(row["actor"], "Amina");
    EXPECT_EQ(row["created_at"], rows[0]["created_at"]);
    EXPECT_EQ(json::parse(row["metadata"].get<std::string>())["method"], "pin");
  }
}

TEST_F(SignInJobs, ATraceSentFromTheHubNeverJoinsTheAppsTransaction) {
  auto transaction = begin_transaction(handle_);
  ASSERT_TRUE(transaction) << error_of(transaction);
  std::int64_t handle = handle_;
  auto recorded = std::async(std::launch::async, [handle] {
    return record_failed_sign_in(handle, {"u1", "A", "till-1", "Till 1", "password", 1, false});
  });
  ASSERT_TRUE(rollback_transaction(handle_, *transaction));
  auto outcome = recorded.get();
  ASSERT_TRUE(outcome) << error_of(outcome);
  EXPECT_EQ(audit_rows().size(), 1u);
}

TEST_F(SignInJobs, ClosedHandleIsRefused) {
  EXPECT_EQ(error_of(record({"u1", "", "d", "n", "password", 1, false}, closed_)), not_open());
}

}  // namespace
}  // namespace tovra::bridge
