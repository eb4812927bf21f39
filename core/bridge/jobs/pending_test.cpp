// The pending mutation read and purge functions of the bridge on a real
// workspace file.
#include "core/bridge/jobs/pending.h"

#include <gtest/gtest.h>

#include "core/bridge/jobs/job_test_fixture.h"

namespace tovra::bridge {
namespace {

using nlohmann::json;
using testing::error_of;

class PendingJobs : public testing::WorkspaceJobTest {};

TEST_F(PendingJobs, ListingAnswersOneCompactArrayWithPayloadsAsText) {
  EXPECT_EQ(pending_mutations(handle_).value_or("?"), "[]");
  queue("m1", "products", "p1");
  queue("m2", "products", "p2", json{{"a", 1}});
  queue("m3", "workspace_terminals", "t1");  // queued last, delivered first
  queue("x1", "products", "p9", std::nullopt, "co-2");

  auto listed = pending_mutations(handle_);
  ASSERT_TRUE(listed) << error_of(listed);
  const std::string common = R"("company_id":"co-1","created_at":"2025-01-01T00:00:00.000Z",)";
  EXPECT_EQ(*listed,
            "[{" + common + R"("id":"m3","operation":"update","payload":null,"record_id":"t1","table":"workspace_terminals"},)" +
                "{" + common + R"("id":"m1","operation":"update","payload":null,"record_id":"p1","table":"products"},)" +
                "{" + common + R"("id":"m2","operation":"update","payload":"{\"a\":1}","record_id":"p2","table":"products"}])");
}

TEST_F(PendingJobs, RecordIdsAnswerEachQueuedRecordOnce) {
  queue("m1", "products", "p1");
  queue("m2", "products", "p1");
  queue("m3", "products", "p1");
  queue("m4", "customers", "c1");
  EXPECT_EQ(pending_record_ids(handle_, "products").value(), std::vector<std::string>{"p1"});
  EXPECT_TRUE(pending_record_ids(handle_, "suppliers").value().empty());
  EXPECT_TRUE(pending_record_ids(handle_, "not a table\"; DROP TABLE products; --").value().empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
}

TEST_F(PendingJobs, PurgeTakesOnlyUndeliverableChangesOfTheCompany) {
  queue("q1", "sales_quote_lines", "l1");
  queue("q2", "sales_quote_lines", "l2");
  queue("u1", "app_users", "u1");
  queue("p1", "products", "p1");
  queue("x1", "app_users", "u1", std::nullopt, "co-2");
  EXPECT_EQ(undeliverable_mutation_count(handle_).value(), 3);
  EXPECT_EQ(pending_mutation_count(handle_).value(), 4);

  EXPECT_EQ(purge_undeliverable_mutations(handle_).value(), 3);
  EXPECT_EQ(undeliverable_mutation_count(handle_).value(), 0);
  EXPECT_EQ(pending_mutation_count(handle_).value(), 1);
  EXPECT_EQ(purge_undeliverable_mutations(handle_).value(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM pending_mutations WHERE company_id='co-2'"), 1);
}

TEST_F(PendingJobs, PurgeInsideABridgeTransactionGoesWithItsRollback) {
  queue("u1", "app_users", "u1");
  auto transaction = begin_transaction(handle_);
  ASSERT_TRUE(transaction) << error_of(transaction);
  EXPECT_EQ(purge_undeliverable_mutations(handle_).value(), 1);
  ASSERT_TRUE(rollback_transaction(handle_, *transaction));
  EXPECT_EQ(undeliverable_mutation_count(handle_).value(), 1);
}

TEST_F(PendingJobs, ClosedHandleIsRefusedByEveryFunction) {
  EXPECT_EQ(error_of(pending_mutations(closed_)), not_open());
  EXPECT_EQ(error_of(pending_mutation_count(closed_)), not_open());
  EXPECT_EQ(error_of(pending_record_ids(closed_, "products")), not_open());
  EXPECT_EQ(error_of(undeliverable_mutation_count(closed_)), not_open());
  EXPECT_EQ(error_of(purge_undeliverable_mutations(closed_)), not_open());
}

}  // namespace
}  // namespace tovra::bridge
