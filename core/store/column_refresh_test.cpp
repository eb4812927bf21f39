#include "core/store/column_refresh.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using testing::TestStore;
using Names = std::vector<std::string>;
using nlohmann::json;

Instant at(int hour, int minute, int millis = 0) {
  using namespace std::chrono;
  return sys_days{2024y / May / 1} + hours(hour) + minutes(minute) + milliseconds(millis);
}

TEST(ColumnRefresh, QueueIsCreatedOnFirstUseAndKeepsQueuedRows) {
  TestStore store;
  store.db().exec("DROP TABLE IF EXISTS sync_column_refresh").value();
  ASSERT_TRUE(enqueue_column_refresh(*store, Names{"suppliers", "Zeta", "customers"}));
  ASSERT_TRUE(schedule_column_refresh_retry(*store, "customers", at(8, 0)));

  // Queuing again keeps the attempts and next attempt of a queued table.
  ASSERT_TRUE(enqueue_column_refresh(*store, Names{"customers", "stock_movements"}));
  EXPECT_EQ(store.text("SELECT attempts FROM sync_column_refresh WHERE table_name='customers'"), "1");
  EXPECT_EQ(store.text("SELECT next_attempt_at FROM sync_column_refresh WHERE table_name='customers'"),
            "2024-05-01T08:02:00.000Z");

  EXPECT_EQ(list_column_refresh_tables(*store).value(), (Names{"Zeta", "customers", "stock_movements", "suppliers"}));
  // Fresh rows are due at any time; the retried one from its next attempt on.
  EXPECT_EQ(due_column_refresh_tables(*store, "0000-01-01T00:00:00.000Z").value(),
            (Names{"Zeta", "stock_movements", "suppliers"}));
  EXPECT_EQ(due_column_refresh_tables(*store, "2024-05-01T08:01:59.999Z").value(),
            (Names{"Zeta", "stock_movements", "suppliers"}));
  EXPECT_EQ(due_column_refresh_tables(*store, "2024-05-01T08:02:00.000Z").value(),
            (Names{"Zeta", "customers", "stock_movements", "suppliers"}));
}

TEST(ColumnRefresh, EnsureAddsTheLaterColumnsToAnOlderQueue) {
  TestStore store;
  store.db().exec("DROP TABLE IF EXISTS sync_column_refresh;"
                  "CREATE TABLE sync_column_refresh(table_name TEXT NOT NULL PRIMARY KEY);"
                  "INSERT INTO sync_column_refresh VALUES('customers');")
      .value();
  ASSERT_TRUE(ensure_column_refresh_table(*store));
  EXPECT_EQ(store.text("SELECT attempts || '/' || IFNULL(next_attempt_at,'due') FROM sync_column_refresh"), "0/due");
  EXPECT_EQ(due_column_refresh_tables(*store, "2024-01-01T00:00:00.000Z").value(), (Names{"customers"}));
}

TEST(ColumnRefresh, RetryBacksOffExponentiallyUpToSixHours) {
  struct Case {
    std::int64_t stored;
    std::int64_t delay_minutes;
    std::int64_t stored_after;
  };
  const Case cases[] = {{-3, 2, -2}, {0, 2, 1},    {1, 4, 2},    {2, 8, 3},    {7, 256, 8},
                        {8, 360, 9}, {9, 360, 10}, {50, 360, 51}, {INT64_MAX, 360, INT64_MAX}};
  TestStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(enqueue_column_refresh(*store, Names{"customers"}));
    store.db().execute("UPDATE sync_column_refresh SET attempts=?1", {c.stored}).value();
    ASSERT_TRUE(schedule_column_refresh_retry(*store, "customers", at(23, 0, 5)));
    EXPECT_EQ(column_refresh_retry_delay_minutes(c.stored), c.delay_minutes);
    EXPECT_EQ(store.count("SELECT attempts FROM sync_column_refresh"), c.stored_after);
    EXPECT_EQ(store.text("SELECT next_attempt_at FROM sync_column_refresh"),
              rfc3339_millis_text(at(23, 0, 5) + std::chrono::minutes(c.delay_minutes)));
  }
}

TEST(ColumnRefresh, RetryOfATableNotQueuedChangesNothing) {
  TestStore store;
  ASSERT_TRUE(enqueue_column_refresh(*store, Names{"customers"}));
  ASSERT_TRUE(schedule_column_refresh_retry(*store, "suppliers", at(8, 0)));
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_column_refresh"), 1);
  EXPECT_EQ(store.text("SELECT attempts || '/' || IFNULL(next_attempt_at,'due') FROM sync_column_refresh"), "0/due");
}

TEST(ColumnRefresh, ClearStopsAtTheFirstFailureKeepingEarlierDeletes) {
  TestStore store;
  ASSERT_TRUE(enqueue_column_refresh(*store, Names{"customers", "suppliers", "stock_movements"}));
  store.db()
      .exec("CREATE TRIGGER keep_suppliers BEFORE DELETE ON sync_column_refresh WHEN old.table_name='suppliers' "
            "BEGIN SELECT RAISE(ABORT,'suppliers stay'); END")
      .value();
  auto cleared = clear_column_refresh(*store, Names{"products", "customers", "suppliers", "stock_movements"});
  ASSERT_FALSE(cleared);
  EXPECT_EQ(cleared.error().text(), "suppliers stay");
  EXPECT_EQ(list_column_refresh_tables(*store).value(), (Names{"stock_movements", "suppliers"}));
}

TEST(ColumnRefresh, EmptinessTests) {
  struct Case {
    const char* value;
    bool blank, zero, metadata;
  };
  const Case cases[] = {
      {"null", true, true, true},
      {R"("")", true, false, true},
      {R"("  \t\n")", true, false, true},
      {R"("\u00a0\u2003")", true, false, true},  // Unicode white space
      {R"("x")", false, false, false},
      {"0", false, true, false},
      {"0.0", false, true, false},
      {"-0.0", false, true, false},
      {"0.5", false, false, false},
      {"false", false, false, false},
      {R"(" {} ")", false, false, true},
      {R"("null")", false, false, true},
      {R"("{ }")", false, false, false},
      {"{}", false, false, true},
      {R"({"a":1})", false, false, false},
      {"[]", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const json value = json::parse(c.value);
    EXPECT_EQ(late_column_blank_test(value), c.blank);
    EXPECT_EQ(late_column_zero_test(value), c.zero);
    EXPECT_EQ(late_column_empty_metadata_test(value), c.metadata);
  }
}

TEST(ColumnRefresh, StripsEmptyLateColumnsOnlyWhileTheTableIsQueued) {
  TestStore store;
  const json movement = {{"id", "m1"},          {"reason_code", "  "},     {"occurred_at", nullptr},
                         {"quantity_before", 0}, {"quantity_after", nullptr}, {"source_system", "pos"},
                         {"source_id", ""},      {"source_metadata", " {} "}, {"note", ""}};
  const json customer = {{"id", "c1"},  {"payment_terms_days", nullptr}, {"default_discount_percent", 0.0},
                         {"tin", "   "}, {"vrn", "V1"},                   {"name", ""}};

  // Not queued: untouched.
  json payload = customer;
  ASSERT_TRUE(strip_pending_refresh_columns(*store, "customers", payload));
  EXPECT_EQ(payload, customer);

  ASSERT_TRUE(enqueue_column_refresh(*store, Names{"customers", "stock_movements", "products"}));
  payload = customer;
  ASSERT_TRUE(strip_pending_refresh_columns(*store, "customers", payload));
  EXPECT_EQ(payload, (json{{"id", "c1"}, {"vrn", "V1"}, {"name", ""}}));

  payload = movement;
  ASSERT_TRUE(strip_pending_refresh_columns(*store, "stock_movements", payload));
  EXPECT_EQ(payload, (json{{"id", "m1"}, {"quantity_before", 0}, {"source_system", "pos"}, {"note", ""}}));

  payload = {{"default_discount_percent", 0.5}, {"payment_terms_days", 0}};
  ASSERT_TRUE(strip_pending_refresh_columns(*store, "customers", payload));
  EXPECT_EQ(payload.size(), 2u);

  // Tables without late columns are never touched, even when queued.
  payload = {{"reason_code", ""}, {"tin", ""}};
  ASSERT_TRUE(strip_pending_refresh_columns(*store, "products", payload));
  EXPECT_EQ(payload.size(), 2u);
}

TEST(ColumnRefresh, AFailedListingLeavesThePayloadUntouched) {
  TestStore store;
  store.db().exec("DROP TABLE IF EXISTS sync_column_refresh; CREATE VIEW sync_column_refresh AS SELECT 1 AS x").value();
  json payload = {{"tin", ""}};
  EXPECT_FALSE(strip_pending_refresh_columns(*store, "customers", payload));
  EXPECT_EQ(payload, (json{{"tin", ""}}));
  // No store access at all for a table without late columns.
  EXPECT_TRUE(strip_pending_refresh_columns(*store, "products", payload));
}

}  // namespace
}  // namespace tovra::store
