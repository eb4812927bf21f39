#include "core/store/activity.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/store/sqlite.h"

namespace tovra::store {
namespace {

// A plain in-memory store with one table; enough for the savepoint protocol.
Store make_store() {
  auto c = Connection::open(":memory:").value();
  EXPECT_TRUE(c.exec("CREATE TABLE t(x INTEGER)"));
  return Store(std::move(c), "company-1");
}

std::int64_t rows(Store& s) { return s.connection().query_int64("SELECT COUNT(*) FROM t").value(); }

TableSet next_set(ChangeReceiver& r) {
  TableSet out;
  EXPECT_EQ(r.try_receive(out), ChangeReceiver::Status::Received);
  return out;
}

bool nothing_queued(ChangeReceiver& r) {
  TableSet out;
  return r.try_receive(out) == ChangeReceiver::Status::Timeout;
}

TEST(Savepoints, NestedNamesDepthAndOneNotificationPerOutermostCommit) {
  Store s = make_store();
  auto watcher = store_add_change_watcher(s);
  auto a = store_savepoint_begin(s).value();
  auto b = store_savepoint_begin(s).value();
  auto c = store_savepoint_begin(s).value();
  EXPECT_EQ(a.name, "tovra_sp_0");
  EXPECT_EQ(b.name, "tovra_sp_1");
  EXPECT_EQ(c.name, "tovra_sp_2");
  EXPECT_EQ(s.savepoint_depth(), 3u);

  store_mark_table_changed(s, "products");
  store_mark_table_changed(s, "customers");
  store_mark_table_changed(s, "products");
  ASSERT_TRUE(store_savepoint_finish(s, c, true));
  ASSERT_TRUE(store_savepoint_finish(s, b, true));
  EXPECT_TRUE(nothing_queued(watcher));  // nested commits publish nothing
  ASSERT_TRUE(store_savepoint_finish(s, a, true));
  EXPECT_EQ(s.savepoint_depth(), 0u);
  EXPECT_FALSE(s.connection().in_transaction());

  EXPECT_EQ(next_set(watcher), (TableSet{"customers", "products"}));
  EXPECT_TRUE(nothing_queued(watcher));
  EXPECT_EQ(store_table_change_count(s, "products"), 1u);
  EXPECT_EQ(store_table_change_count(s, "customers"), 1u);
  EXPECT_EQ(store_table_change_count(s, "suppliers"), 0u);
}

TEST(Savepoints, OutermostRollbackPublishesNothingAndUndoesTheWrites) {
  Store s = make_store();
  auto watcher = store_add_change_watcher(s);
  auto sp = store_savepoint_begin(s).value();
  ASSERT_TRUE(s.connection().exec("INSERT INTO t VALUES (1)"));
  store_mark_table_changed(s, "t");
  ASSERT_TRUE(store_savepoint_finish(s, sp, false));
  EXPECT_EQ(rows(s), 0);
  EXPECT_TRUE(nothing_queued(watcher));
  EXPECT_EQ(store_table_change_count(s, "t"), 0u);
  EXPECT_TRUE(s.pending_changed_tables().empty());
  EXPECT_EQ(s.savepoint_depth(), 0u);
}

TEST(Savepoints, InnerRollbackKeepsThePendingSetButDropsItsActivity) {
  Store s = make_store();
  auto watcher = store_add_change_watcher(s);
  std::vector<nlohmann::json> journal;
  s.activity().journal_writer = [&](Store&, std::vector<nlohmann::json> entries,
                                    std::map<std::string, nlohmann::json>) -> StoreResult<void> {
    journal = std::move(entries);
    return {};
  };
  auto outer = store_savepoint_begin(s).value();
  store_record_activity(s, "kept");
  auto inner = store_savepoint_begin(s).value();
  ASSERT_TRUE(s.connection().exec("INSERT INTO t VALUES (1)"));
  store_mark_table_changed(s, "t");
  store_record_activity(s, "dropped");
  s.activity().per_transaction["k"] = 1;
  ASSERT_TRUE(store_savepoint_finish(s, inner, false));
  EXPECT_EQ(s.activity().entries.size(), 1u);
  EXPECT_EQ(s.activity().per_transaction.size(), 1u);  // kept until the outermost finish
  ASSERT_TRUE(store_savepoint_finish(s, outer, true));

  EXPECT_EQ(rows(s), 0);
  EXPECT_EQ(next_set(watcher), TableSet{"t"});
  EXPECT_EQ(journal, std::vector<nlohmann::json>{"kept"});
  EXPECT_TRUE(s.activity().entries.empty());
  EXPECT_TRUE(s.activity().marks.empty());
  EXPECT_TRUE(s.activity().per_transaction.empty());
}

TEST(Savepoints, FailedJournalWriteDoesNotFailTheCommit) {
  Store s = make_store();
  s.activity().journal_writer = [](Store&, std::vector<nlohmann::json>,
                                   std::map<std::string, nlohmann::json>) -> StoreResult<void> {
    return refuse("journal is full");
  };
  auto sp = store_savepoint_begin(s).value();
  ASSERT_TRUE(s.connection().exec("INSERT INTO t VALUES (1)"));
  store_record_activity(s, "entry");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store_savepoint_finish(s, sp, true));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "activity log: entries for this commit were not written: journal is full\n");
  EXPECT_EQ(rows(s), 1);
}

TEST(ChangeNotification, OutsideASavepointPublishesAtOnceToEveryWatcher) {
  Store s = make_store();
  auto first = store_add_change_watcher(s);
  auto second = store_add_change_watcher(s);
  store_mark_table_changed(s, "products");
  EXPECT_EQ(next_set(first), TableSet{"products"});
  EXPECT_EQ(next_set(second), TableSet{"products"});
  EXPECT_EQ(store_table_change_count(s, "products"), 1u);
}

TEST(ChangeNotification, ADroppedWatcherLeavesAtTheNextNonEmptyPublication) {
  Store s = make_store();
  auto kept = store_add_change_watcher(s);
  { auto gone = store_add_change_watcher(s); }
  EXPECT_EQ(store_change_watcher_count(s), 2u);
  store_publish_changes(s, {});
  EXPECT_EQ(store_change_watcher_count(s), 2u);
  store_mark_table_changed(s, "t");
  EXPECT_EQ(store_change_watcher_count(s), 1u);
  EXPECT_EQ(next_set(kept), TableSet{"t"});
}

TEST(ChangeNotification, ReceiverSeesTheEndWhenTheStoreGoes) {
  ChangeReceiver r;
  {
    Store s = make_store();
    r = store_add_change_watcher(s);
  }
  TableSet out;
  EXPECT_EQ(r.receive_for(std::chrono::milliseconds(10), out), ChangeReceiver::Status::Closed);
}

// A deferred foreign key makes the outermost RELEASE (the commit) fail while
// the transaction, and so the savepoint, stays open.
TEST(Savepoints, FailedReleaseKeepsTheDepthOfTheStillOpenSavepoint) {
  auto c = Connection::open(":memory:").value();
  ASSERT_TRUE(c.exec(
      "PRAGMA foreign_keys = ON;"
      "CREATE TABLE parent(id TEXT PRIMARY KEY);"
      "CREATE TABLE child(id TEXT, parent_id TEXT REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
  Store s(std::move(c), "company-1");
  auto watcher = store_add_change_watcher(s);

  auto sp = store_savepoint_begin(s).value();
  ASSERT_TRUE(s.connection().exec("INSERT INTO child VALUES ('c1', 'missing')"));
  store_mark_table_changed(s, "child");
  auto released = store_savepoint_finish(s, sp, true);
  ASSERT_FALSE(released);
  EXPECT_EQ(released.error().text(), "FOREIGN KEY constraint failed");
  ASSERT_TRUE(s.connection().in_transaction());
  EXPECT_EQ(s.savepoint_depth(), 1u);  // the savepoint is still open
  EXPECT_TRUE(store_savepoint_is_open(s, sp));
  EXPECT_EQ(s.pending_changed_tables(), TableSet{"child"});
  EXPECT_TRUE(nothing_queued(watcher));

  // A new savepoint nests inside it instead of reusing its name.
  auto nested = store_savepoint_begin(s).value();
  EXPECT_EQ(nested.name, "tovra_sp_1");
  ASSERT_TRUE(store_savepoint_finish(s, nested, true));

  ASSERT_TRUE(store_savepoint_finish(s, sp, false));
  EXPECT_EQ(s.savepoint_depth(), 0u);
  EXPECT_FALSE(s.connection().in_transaction());
  EXPECT_EQ(s.connection().query_int64("SELECT COUNT(*) FROM child").value(), 0);
  EXPECT_TRUE(nothing_queued(watcher));
}

TEST(SavepointGuard, RollsBackUnlessCommittedEvenWhenCommitFails) {
  auto c = Connection::open(":memory:").value();
  ASSERT_TRUE(c.exec(
      "PRAGMA foreign_keys = ON; CREATE TABLE t(x INTEGER);"
      "CREATE TABLE parent(id TEXT PRIMARY KEY);"
      "CREATE TABLE child(id TEXT, parent_id TEXT REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
  Store s(std::move(c), "company-1");
  {
    auto guard = SavepointGuard::begin(s).value();
    ASSERT_TRUE(s.connection().exec("INSERT INTO child VALUES ('c1', 'missing')"));
    EXPECT_FALSE(guard.commit());
    EXPECT_TRUE(guard.is_open());
  }
  EXPECT_EQ(s.savepoint_depth(), 0u);
  EXPECT_FALSE(s.connection().in_transaction());

  try {
    auto guard = SavepointGuard::begin(s).value();
    ASSERT_TRUE(s.connection().exec("INSERT INTO t VALUES (1)"));
    throw std::runtime_error("job failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(rows(s), 0);
  EXPECT_EQ(s.savepoint_depth(), 0u);

  {
    auto guard = SavepointGuard::begin(s).value();
    ASSERT_TRUE(s.connection().exec("INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(guard.commit());
    EXPECT_FALSE(guard.is_open());
  }
  EXPECT_EQ(rows(s), 1);
}

TEST(StoreInSavepoint, CommitsOnSuccessAndRollsBackOnFailure) {
  Store s = make_store();
  auto ok = store_in_savepoint(s, [&]() -> StoreResult<int> {
    TOVRA_TRY(s.connection().exec("INSERT INTO t VALUES (1)"));
    return 7;
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 7);
  auto failed = store_in_savepoint(s, [&]() -> StoreResult<void> {
    TOVRA_TRY(s.connection().exec("INSERT INTO t VALUES (2)"));
    return refuse("no");
  });
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().is_write_refused("no"));
  EXPECT_EQ(rows(s), 1);
  EXPECT_EQ(s.savepoint_depth(), 0u);
}

TEST(AuthorityIdentity, BlankOrTheWordCloudIsRefused) {
  Store s = make_store();
  struct Case {
    const char* identity;
    bool accepted;
  } cases[] = {{"  ", false},    {"", false},     {"cloud", false},
               {" cloud", true}, {"Cloud", true}, {"hub-1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identity);
    auto r = store_set_authority_identity(s, c.identity, true);
    EXPECT_EQ(r.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(store_authority_identity(s), (AuthorityIdentity{c.identity, true}));
    } else {
      EXPECT_EQ(r.error().text(), "A verified authority identity is required.");
    }
  }
}

}  // namespace
}  // namespace tovra::store
