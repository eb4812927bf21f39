#include "core/sync/application_state.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using testing::TestStore;

TEST(ApplicationState, StateTablesAreCreatedOnlyInsideATransaction) {
  TestStore store;
  auto refused = ensure_application_state_tables(*store);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Application evidence must commit with its dataset.");
  EXPECT_FALSE(store.table_exists("sync_application_state"));

  auto created = store_in_savepoint(*store, [&] { return ensure_application_state_tables(*store); });
  ASSERT_TRUE(created) << created.error().text();
  for (const char* table : {"sync_application_state", "bootstrap_snapshot_descriptors", "terminal_application_state"}) {
    EXPECT_TRUE(store.table_exists(table)) << table;
  }
}

TEST(ApplicationState, IncarnationIsAStableRandomUuidPerCompanyAndDevice) {
  TestStore store;
  const std::string first = cloud_replica_incarnation(*store, "device-1").value();
  ASSERT_EQ(first.size(), 36u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(first[i], '-') << i;
    } else {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(first[i])) && !std::isupper(first[i])) << first;
    }
  }
  EXPECT_EQ(first[14], '4');
  EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos) << first;

  EXPECT_EQ(cloud_replica_incarnation(*store, "device-1").value(), first);
  EXPECT_NE(cloud_replica_incarnation(*store, "device-2").value(), first);
  EXPECT_EQ(store->savepoint_depth(), 0u);

  // Another company in the same file gets its own incarnation for the device.
  store.db().execute("INSERT INTO cloud_replica_identity VALUES('co-2','device-1','other')").value();
  EXPECT_EQ(cloud_replica_incarnation(*store, "device-1").value(), first);
}

TEST(ApplicationState, AFailedFirstRequestLeavesNoRow) {
  TestStore store;
  ASSERT_TRUE(cloud_replica_incarnation(*store, "device-0"));
  store.db()
      .exec("CREATE TRIGGER no_new_identity BEFORE INSERT ON cloud_replica_identity "
            "BEGIN SELECT RAISE(ABORT,'identity store is read-only'); END")
      .value();
  auto failed = cloud_replica_incarnation(*store, "device-1");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "identity store is read-only");
  EXPECT_EQ(store->savepoint_depth(), 0u);
  store.db().exec("DROP TRIGGER no_new_identity").value();
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM cloud_replica_identity WHERE device_id='device-1'"), 0);
}

}  // namespace
}  // namespace tovra::store
