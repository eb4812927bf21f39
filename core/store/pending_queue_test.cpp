#include "core/store/pending_queue.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class PendingQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  void queue(const std::string& id, const std::string& table, std::optional<json> payload = std::nullopt,
             const std::string& company = "co-1", const std::string& record_id = "r") {
    PendingMutation mutation{id, table, "update", record_id, std::move(payload), "2025-01-01T00:00:00.000Z"};
    ASSERT_TRUE(upsert_pending_mutation(store_->connection(), company, mutation));
  }
  std::vector<std::string> listed_ids() {
    auto listed = list_pending_mutations(store_->connection(), "co-1");
    EXPECT_TRUE(listed) << listed.error().text();
    std::vector<std::string> ids;
    for (const auto& mutation : listed.value_or(std::vector<PendingMutation>{})) ids.push_back(mutation.id);
    return ids;
  }
  std::int64_t count() { return count_pending_mutations(store_->connection(), "co-1").value(); }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(PendingQueue, DeliveryOrderPutsTerminalsAndSelfDependentSalesFirst) {
  queue("m1", "products");
  queue("m2", "sales_orders", json{{"__terminal_sale_dependency", {{"id", "other"}}}});
  queue("m3", "sales_orders", json{{"__terminal_sale_dependency", {{"id", "m3"}}}});
  queue("m4", "workspace_terminals");
  queue("x1", "products", std::nullopt, "co-2");
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"m4", "m3", "m1", "m2"}));
}

TEST_F(PendingQueue, PayloadThatIsNotJsonListsWithoutPayload) {
  queue("m1", "products", json{{"a", 1}});
  ASSERT_TRUE(store_->connection().execute("UPDATE pending_mutations SET payload='{broken' WHERE id='m1'"));
  auto listed = list_pending_mutations(store_->connection(), "co-1");
  ASSERT_TRUE(listed && listed->size() == 1);
  EXPECT_FALSE((*listed)[0].payload.has_value());
}

TEST_F(PendingQueue, CommandReceiptsTakeTheirOwnOrderInTheirOwnPlaces) {
  auto replenishment = [](std::optional<int> sequence) {
    json result = json::object();
    if (sequence) result["sequence"] = *sequence;
    return json{{"resultJson", result.dump()}};
  };
  auto expense = [](const std::string& expense_id, std::optional<int> version) {
    json result = {{"expenseId", expense_id}, {"expense", json::object()}};
    if (version) result["expense"]["version"] = *version;
    return json{{"result_json", result.dump()}};
  };
  queue("p1", "products");
  queue("r9", "replenishment_command_receipts", replenishment(9));
  queue("e4", "expense_command_receipts", expense("x", 4));
  queue("p2", "products");
  queue("r3", "replenishment_command_receipts", replenishment(3));
  queue("enone", "expense_command_receipts", expense("x", std::nullopt));
  queue("rnone", "replenishment_command_receipts", replenishment(std::nullopt));
  queue("e2", "expense_command_receipts", expense("x", 2));
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"p1", "rnone", "e2", "p2", "r3", "e4", "r9", "enone"}));
}

TEST_F(PendingQueue, RecordIdsAreDistinctAndUnknownTablesHaveNone) {
  queue("m1", "products", std::nullopt, "co-1", "a");
  queue("m2", "products", std::nullopt, "co-1", "a");
  queue("m3", "products", std::nullopt, "co-1", "a");
  queue("m4", "products", std::nullopt, "co-2", "b");
  EXPECT_EQ(pending_mutation_record_ids(store_->connection(), "co-1", "products").value(),
            std::vector<std::string>{"a"});
  EXPECT_TRUE(pending_mutation_record_ids(store_->connection(), "co-1", "no such table").value().empty());
}

TEST_F(PendingQueue, ForgetDeletesAllOrNone) {
  queue("m1", "products");
  queue("m2", "products");
  queue("m3", "products");
  queue("o1", "products", std::nullopt, "co-2");
  // Ids not queued and ids of another company are no error and stay.
  ASSERT_TRUE(forget_pending_mutations(store_->connection(), "co-1", {"m1", "gone", "o1"}));
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"m2", "m3"}));

  ASSERT_TRUE(store_->connection().exec(
      "CREATE TRIGGER keep_m3 BEFORE DELETE ON pending_mutations WHEN old.id='m3' "
      "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  auto failed = forget_pending_mutations(store_->connection(), "co-1", {"m2", "m3"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "kept");
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"m2", "m3"}));
  EXPECT_FALSE(store_->connection().in_transaction());
}

TEST_F(PendingQueue, ForgettingUserRecordsTakesTheirUsersAndMembershipsChanges) {
  queue("a1", "app_users", json{{"id", "u1"}}, "co-1", "u1");
  queue("a2", "app_users", json{{"id", "u9"}}, "co-1", "u9");
  queue("s1", "users", std::nullopt, "co-1", "u1");
  queue("ms1", "memberships", json{{"user_id", "u1"}}, "co-1", "ms-1");
  queue("ms2", "memberships", json{{"user_id", "u2"}}, "co-1", "ms-2");
  queue("c1", "local_credentials", std::nullopt, "co-1", "u1");
  EXPECT_EQ(forget_record_mutations(store_->connection(), "co-1", "app_users", {"u1", "u2"}).value(), 4);
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"a2", "c1"}));
  // Other tables take only their own records' changes.
  EXPECT_EQ(forget_record_mutations(store_->connection(), "co-1", "local_credentials", {"u1"}).value(), 1);
  EXPECT_EQ(forget_record_mutations(store_->connection(), "co-1", "app_users", {}).value(), 0);
}

TEST_F(PendingQueue, UndeliverableChangesAreCountedAndDeletedWithOneAnnouncement) {
  ChangeReceiver changes = store_add_change_watcher(*store_);
  TableSet announced;
  EXPECT_EQ(delete_undeliverable_mutations(*store_).value(), 0);
  EXPECT_EQ(changes.try_receive(announced), ChangeReceiver::Status::Timeout);

  queue("q1", "sales_quote_lines");
  queue("u1", "app_users");
  queue("u2", "app_users", std::nullopt, "co-2");
  queue("p1", "products");
  EXPECT_EQ(count_undeliverable_mutations(*store_).value(), 2);
  EXPECT_EQ(delete_undeliverable_mutations(*store_).value(), 2);
  EXPECT_EQ(count_undeliverable_mutations(*store_).value(), 0);
  EXPECT_EQ(count(), 1);
  ASSERT_EQ(changes.try_receive(announced), ChangeReceiver::Status::Received);
  EXPECT_EQ(announced, TableSet{"pending_mutations"});
}

TEST(MutationIds, CarryTimeAndRandomPartsInBase36) {
  EXPECT_EQ(base36_text(0), "0");
  EXPECT_EQ(base36_text(35), "z");
  EXPECT_EQ(base36_text(36), "10");
  const std::string id = new_mutation_id();
  EXPECT_TRUE(std::regex_match(id, std::regex("mutation-[0-9a-z]{8,}-[0-9a-z]{1,7}"))) << id;
  EXPECT_NE(id, new_mutation_id());
}

}  // namespace
}  // namespace tovra::store
