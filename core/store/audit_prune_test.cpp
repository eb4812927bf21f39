#include "core/store/audit_prune.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

TEST(AuditPrune, KeepsNinetyDaysOfTheCompanysLog) {
  tovra::testing::TempDir dir;
  auto connection = store_open((dir.path() / "w.sqlite").string());
  ASSERT_TRUE(connection) << connection.error().text();
  Store store = store_new(std::move(*connection), "co-1");
  // Now is 2025-04-01T00:00:00.000Z; the cut-off is 2025-01-01T00:00:00.000Z.
  const Instant now = *parse_rfc3339("2025-04-01T00:00:00.000Z");
  ASSERT_TRUE(store.connection().exec(
      "INSERT INTO audit_logs(id,company_id,created_at,updated_at,actor,action,entity,entity_id) VALUES"
      "('old','co-1','2024-12-31T23:59:59.999Z','t','A','x','e','1'),"
      "('edge','co-1','2025-01-01T00:00:00.000Z','t','A','x','e','1'),"
      "('new','co-1','2025-03-01T00:00:00.000Z','t','A','x','e','1'),"
      "('other','co-2','2020-01-01T00:00:00.000Z','t','A','x','e','1')"));
  ChangeReceiver changes = store_add_change_watcher(store);
  EXPECT_EQ(prune_audit_logs(store, now).value(), 1);
  EXPECT_EQ(store.connection().query_texts("SELECT id FROM audit_logs ORDER BY id").value(),
            (std::vector<std::string>{"edge", "new", "other"}));
  TableSet announced;
  ASSERT_EQ(changes.try_receive(announced), ChangeReceiver::Status::Received);
  EXPECT_EQ(announced, TableSet{"audit_logs"});
  // Nothing left to prune: nothing announced.
  EXPECT_EQ(prune_audit_logs(store, now).value(), 0);
  EXPECT_EQ(changes.try_receive(announced), ChangeReceiver::Status::Timeout);
}

}  // namespace
}  // namespace tovra::store
