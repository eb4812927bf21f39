// The registry's bridge functions, through the process's workspace thread,
// on real database files.
#include "core/bridge/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/bridge/hub_workspace_access.h"
#include "core/bridge/workspace_thread.h"
#include "testing/temp_dir.h"

namespace tovra::bridge {
namespace {

std::string error_of(const auto& result) { return result ? std::string("(success)") : result.error().text(); }

class RegistryTest : public ::testing::Test {
 protected:
  std::int64_t open(const std::string& name, const std::string& company = "company-1") {
    auto handle = open_workspace_store((dir_.path() / name).string(), company);
    EXPECT_TRUE(handle) << error_of(handle);
    return handle.value_or(-1);
  }
  // Runs `body(Store&)` on the workspace thread against an open workspace.
  template <class Body>
  auto with_store(std::int64_t handle, Body body) {
    return run_on_workspace_thread([handle, body = std::move(body)](WorkspaceRegistry& registry) mutable {
      return body(*registry.find(handle)->store);
    });
  }
  void exec(std::int64_t handle, std::string sql) {
    auto done = with_store(handle, [sql](store::Store& s) { return s.connection().exec(sql); });
    ASSERT_TRUE(done) << done.error().message;
  }
  std::int64_t count(std::int64_t handle, std::string sql) {
    return with_store(handle, [sql](store::Store& s) { return *s.connection().query_int64(sql); });
  }

  testing::TempDir dir_;
};

TEST_F(RegistryTest, OpenCloseAndLookUp) {
  std::int64_t before = open_workspace_count();
  std::int64_t a = open("a.db", "company-a");
  std::int64_t b = open("b.db", "company-b");
  EXPECT_NE(a, b);
  EXPECT_EQ(open_workspace_count(), before + 2);
  EXPECT_EQ(workspace_company_id(b).value_or(""), "company-b");

  ASSERT_TRUE(close_workspace_store(a));
  EXPECT_EQ(open_workspace_count(), before + 1);
  // Every job on a closed (or never issued) handle answers "not open".
  std::string closed = "workspace " + std::to_string(a) + " is not open";
  EXPECT_EQ(error_of(close_workspace_store(a)), closed);
  EXPECT_EQ(error_of(workspace_company_id(a)), closed);
  EXPECT_EQ(error_of(begin_transaction(a)), closed);
  EXPECT_EQ(error_of(commit_transaction(a, 1)), closed);
  EXPECT_EQ(error_of(in_transaction(a)), closed);
  EXPECT_EQ(error_of(watcher_count(a)), closed);
  EXPECT_EQ(error_of(stop_watching(a)), closed);
  EXPECT_EQ(error_of(set_activity_context(a, {}, {}, {}, {}, {})), closed);
  EXPECT_EQ(error_of(begin_transaction(987654)), "workspace 987654 is not open");
  ASSERT_TRUE(close_workspace_store(b));
}

TEST_F(RegistryTest, OpenFailuresCarryTheStoreText) {
  // A database of a newer schema is refused with the app's sentence.
  {
    auto path = (dir_.path() / "newer.db").string();
    auto connection = store::Connection::open(path);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->set_user_version(store::SCHEMA_VERSION + 1));
  }
  EXPECT_EQ(error_of(open_workspace_store((dir_.path() / "newer.db").string(), "c")),
            "This workspace needs a newer Tovra version. Update the app before opening it.");
  EXPECT_NE(error_of(open_workspace_store((dir_.path() / "no-such-folder" / "x.db").string(), "c")),
            "(success)");
  // A refusal of the open itself reaches the app word for word.
  EXPECT_EQ(error_of(open_workspace_store("", "c")),
            "The workspace path is empty. Give the path of the workspace file.");
}

TEST_F(RegistryTest, BridgeTransactionLifecycle) {
  std::int64_t h = open("t.db");
  std::string hs = std::to_string(h);
  EXPECT_EQ(in_transaction(h).value_or(true), false);
  EXPECT_EQ(error_of(commit_transaction(h, 1)), "workspace " + hs + " has no transaction open");

  ASSERT_EQ(begin_transaction(h).value_or(0), 1);
  EXPECT_EQ(in_transaction(h).value_or(false), true);
  // A second begin is refused and uses up no id.
  EXPECT_EQ(error_of(begin_transaction(h)),
            "workspace " + hs + " already has a transaction open; finish it before beginning another");
  // A wrong id leaves the transaction open and usable.
  EXPECT_EQ(error_of(commit_transaction(h, 2)), "transaction 2 is not the one open on workspace " + hs);
  EXPECT_EQ(error_of(rollback_transaction(h, 2)), "transaction 2 is not the one open on workspace " + hs);
  EXPECT_TRUE(commit_transaction(h, 1));
  EXPECT_EQ(in_transaction(h).value_or(true), false);
  EXPECT_EQ(error_of(commit_transaction(h, 1)), "workspace " + hs + " has no transaction open");

  // Commit keeps the writes, rollback drops them.
  exec(h, "CREATE TABLE scratch(n INTEGER)");
  ASSERT_EQ(begin_transaction(h).value_or(0), 2);
  exec(h, "INSERT INTO scratch VALUES (1)");
  EXPECT_TRUE(commit_transaction(h, 2));
  ASSERT_EQ(begin_transaction(h).value_or(0), 3);
  exec(h, "INSERT INTO scratch VALUES (2)");
  EXPECT_TRUE(rollback_transaction(h, 3));
  EXPECT_EQ(count(h, "SELECT SUM(n) FROM scratch"), 1);
  ASSERT_TRUE(close_workspace_store(h));
}

TEST_F(RegistryTest, ClosingWithATransactionOpenRollsItBack) {
  std::int64_t h = open("close.db");
  exec(h, "CREATE TABLE scratch(n INTEGER)");
  auto shared = run_on_workspace_thread([h](WorkspaceRegistry& r) { return r.find(h)->shared_state; });
  ASSERT_TRUE(begin_transaction(h));
  exec(h, "INSERT INTO scratch VALUES (1)");
  ASSERT_TRUE(close_workspace_store(h));
  EXPECT_EQ(shared->value_or(""), "This workspace was closed.");

  std::int64_t again = open("close.db");
  EXPECT_EQ(count(again, "SELECT COUNT(*) FROM scratch"), 0);
  EXPECT_EQ(in_transaction(again).value_or(true), false);
  ASSERT_TRUE(close_workspace_store(again));
}

TEST_F(RegistryTest, SetActivityContextStoresTheNormalisedContext) {
  std::int64_t h = open("activity.db");
  ASSERT_TRUE(
      set_activity_context(h, "u-1", "Amina", std::nullopt, std::string("   "), std::string(" Till ")));
  auto context = with_store(h, [](store::Store& s) { return s.activity().context; });
  EXPECT_EQ(context.user_name, "Amina");
  EXPECT_EQ(context.device_name, std::nullopt);
  EXPECT_EQ(context.terminal_name, " Till ");
  ASSERT_TRUE(close_workspace_store(h));
}

TEST_F(RegistryTest, HubAccessTurnsFailuresIntoItsOwnAnswers) {
  std::int64_t h = open("hub.db", "company-hub");
  HubWorkspaceAccess open_one(h);
  EXPECT_TRUE(open_one.is_workspace_open());
  EXPECT_EQ(open_one.workspace_company(), "company-hub");
  EXPECT_EQ(open_one.pending_change_count(), 0);

  HubWorkspaceAccess missing(999999);
  EXPECT_FALSE(missing.is_workspace_open());
  EXPECT_EQ(missing.workspace_company(), std::nullopt);
  EXPECT_EQ(missing.pending_change_count(), std::unexpected(std::string("workspace 999999 is not open")));
  ASSERT_TRUE(close_workspace_store(h));
}

// Eight threads write to four workspaces at once: every job runs alone, so
// no read-modify-write loses an update and nothing deadlocks.
TEST_F(RegistryTest, EightThreadsOnFourWorkspaces) {
  constexpr int kWorkspaces = 4;
  constexpr int kThreads = 8;
  constexpr int kWrites = 150;
  std::vector<std::int64_t> handles;
  for (int i = 0; i < kWorkspaces; ++i) {
    handles.push_back(open("w" + std::to_string(i) + ".db"));
    // Durability is not what this test is about: spare the disk a sync per write.
    exec(handles.back(),
         "PRAGMA synchronous = OFF; CREATE TABLE counter(n INTEGER); INSERT INTO counter VALUES (0)");
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::int64_t h = handles[static_cast<size_t>(t % kWorkspaces)];
      for (int i = 0; i < kWrites; ++i) {
        bool ok = with_store(h, [](store::Store& s) {
          auto n = s.connection().query_int64("SELECT n FROM counter");
          if (!n) return false;
          std::this_thread::yield();  // invite another thread in, were it possible
          return s.connection().execute("UPDATE counter SET n = ?1", {*n + 1}).has_value();
        });
        if (!ok) ++failures;
        if (i % 50 == 0 && !in_transaction(h)) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (std::int64_t h : handles) {
    EXPECT_EQ(count(h, "SELECT n FROM counter"), kWrites * kThreads / kWorkspaces);
    ASSERT_TRUE(close_workspace_store(h));
  }
}

}  // namespace
}  // namespace tovra::bridge
