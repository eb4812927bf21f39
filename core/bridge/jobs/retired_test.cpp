// Retired identities and the purge of local sign-in rows through the bridge
// functions, on a real workspace file.
#include "core/bridge/jobs/retired.h"

#include <gtest/gtest.h>

#include "core/bridge/jobs/job_test_fixture.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;
using testing::error_of;

class RetiredJobs : public testing::WorkspaceJobTest {
 protected:
  void add_user(const std::string& id, const std::string& company = "co-1") {
    exec("INSERT INTO app_users(id,company_id,created_at,updated_at,name,email,role) VALUES('" + id + "','" +
         company + "','t','t','N','e','owner')");
  }
};

TEST_F(RetiredJobs, RetiredRecordsAreGroupedByTableInByteOrder) {
  EXPECT_EQ(retired_records(handle_).value_or("?"), "{}");
  exec(
      "INSERT INTO sync_retired_records VALUES('co-1','products','p2'),('co-1','products','p1'),"
      "('co-1','customers','c1'),('co-2','suppliers','s1')");
  EXPECT_EQ(retired_records(handle_).value_or("?"), R"({"customers":["c1"],"products":["p1","p2"]})");
}

TEST_F(RetiredJobs, PurgeRefusesEveryTableButTheLocalSignInTables) {
  add_user("u1");
  exec("INSERT INTO products(id,company_id,created_at,updated_at,sku,name) VALUES('p1','co-1','t','t','S','P')");
  queue("m1", "products", "p1");
  for (const std::string table : {"products", "audit_logs", "no_such_table", "app_users_x"}) {
    auto purged = purge_local_rows(handle_, table, {"p1"}, PurgeReason::localAccountCleanup);
    EXPECT_EQ(error_of(purged), table +
                                    " may not be purged; a hard delete for this reason covers only app_users and "
                                    "local_credentials. Business records are deleted with delete_row, which "
                                    "tombstones");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM pending_mutations"), 1);
}

TEST_F(RetiredJobs, PurgeOfUsersTakesTheirQueuedChangesAndMemberships) {
  add_user("u1");
  add_user("u3", "co-2");  // another business's row with a listed id stays
  queue("m1", "app_users", "u1");
  queue("m2", "memberships", "ms1", json{{"user_id", "u1"}});
  queue("m3", "memberships", "ms2", json{{"user_id", "u2"}});
  queue("m4", "memberships", "ms3", json{{"user_id", "u4"}});
  queue("m5", "users", "u2");

  auto purged = purge_local_rows(handle_, "app_users", {"u1", "u2", "u3"}, PurgeReason::localAccountCleanup);
  ASSERT_TRUE(purged) << error_of(purged);
  EXPECT_EQ(purged->rowsDeleted, 1);
  EXPECT_EQ(purged->pendingMutationsDeleted, 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM app_users"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM pending_mutations"), 1);

  auto nothing = purge_local_rows(handle_, "local_credentials", {}, PurgeReason::localAccountCleanup);
  ASSERT_TRUE(nothing) << error_of(nothing);
  EXPECT_EQ(*nothing, (PurgeOutcome{0, 0}));
}

TEST_F(RetiredJobs, FailedPurgeLeavesRowsAndQueueUnchanged) {
  add_user("u1");
  add_user("u2");
  queue("m1", "app_users", "u1");
  exec(
      "CREATE TRIGGER keep_u2 BEFORE DELETE ON app_users WHEN old.id='u2' "
      "BEGIN SELECT RAISE(ABORT, 'u2 is kept'); END");
  auto purged = purge_local_rows(handle_, "app_users", {"u1", "u2"}, PurgeReason::localAccountCleanup);
  EXPECT_EQ(error_of(purged), "u2 is kept");
  EXPECT_EQ(count("SELECT COUNT(*) FROM app_users"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM pending_mutations"), 1);
}

TEST_F(RetiredJobs, ClosedHandleIsRefused) {
  EXPECT_EQ(error_of(retired_records(closed_)), not_open());
  EXPECT_EQ(error_of(purge_local_rows(closed_, "app_users", {"u1"}, PurgeReason::localAccountCleanup)), not_open());
}

}  // namespace
}  // namespace tovra::bridge
