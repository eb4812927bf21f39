// The route of reads beside the workspace thread, on a private workspace
// thread with file workspaces: what a read sees, and that neither a write nor
// another workspace waits for a long read.
#include "core/bridge/workspace_read.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <utility>

#include "testing/temp_dir.h"

namespace tovra::bridge {
namespace {

using namespace std::chrono_literals;

class WorkspaceReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    thread_ = WorkspaceThread::start("tovra-read-test");
    first_ = open("first.sqlite");
    second_ = open("second.sqlite");
  }
  void TearDown() override {
    thread_->shut_down();
    thread_->wait_ended();
  }

  std::int64_t open(const std::string& name) {
    auto opened = run_on(*thread_, [path = (dir_.path() / name).string()](WorkspaceRegistry& registry) {
      auto handle = registry_open_store(registry, path, "company-1");
      if (handle) (void)registry.find(*handle)->store->connection().exec("CREATE TABLE scratch(n INTEGER)");
      return handle;
    });
    EXPECT_TRUE(opened) << opened.error().text();
    return opened.value_or(0);
  }
  // A committed write, answered once it is committed.
  void write_row(std::int64_t handle) {
    auto written = run_on(*thread_, [handle](WorkspaceRegistry& registry) {
      return registry.find(handle)->store->connection().exec("INSERT INTO scratch VALUES (1)");
    });
    ASSERT_TRUE(written) << written.error().message;
  }
  Result<std::int64_t> read_count(std::int64_t handle) {
    return run_read_on(*thread_, handle, [](store::Store& store) -> Result<std::int64_t> {
      auto n = store.connection().query_int64("SELECT COUNT(*) FROM scratch");
      if (!n) return std::unexpected(Error(n.error()));
      return *n;
    });
  }
  bool on_writer(std::int64_t handle) {
    return run_on(*thread_, [handle](WorkspaceRegistry& registry) { return !registry.find(handle)->readers; });
  }

  testing::TempDir dir_;
  std::shared_ptr<WorkspaceThread> thread_;
  std::int64_t first_ = 0;
  std::int64_t second_ = 0;
};

TEST_F(WorkspaceReadTest, AReadSeesEveryWriteAnsweredBeforeItWasSent) {
  ASSERT_FALSE(on_writer(first_));
  for (std::int64_t n = 1; n <= 100; ++n) {
    write_row(first_);
    EXPECT_EQ(read_count(first_).value_or(-1), n);
  }
  EXPECT_EQ(read_count(987654).error().text(), "workspace 987654 is not open");
}

TEST_F(WorkspaceReadTest, InsideTheAppTransactionAReadSeesItsOwnWrites) {
  auto id = run_on(*thread_, [this](WorkspaceRegistry& r) { return registry_begin_transaction(r, first_); });
  ASSERT_TRUE(id);
  write_row(first_);
  EXPECT_EQ(read_count(first_).value_or(-1), 1);
  ASSERT_TRUE(run_on(*thread_, [&](WorkspaceRegistry& r) { return registry_end_transaction(r, first_, *id, false); }));
  EXPECT_EQ(read_count(first_).value_or(-1), 0) << "the rolled-back write is gone, also for readers";
}

TEST_F(WorkspaceReadTest, WritesAndOtherWorkspacesDoNotWaitForALongRead) {
  write_row(first_);
  std::promise<void> started;
  std::promise<void> release;
  // A long read: it counts, waits until released, counts again.
  auto long_read = std::async(std::launch::async, [&] {
    return run_read_on(*thread_, first_, [&](store::Store& store) -> Result<std::pair<std::int64_t, std::int64_t>> {
      auto count = [&] { return store.connection().query_int64("SELECT COUNT(*) FROM scratch").value_or(-1); };
      std::int64_t before = count();
      started.set_value();
      release.get_future().wait();
      return std::make_pair(before, count());
    });
  });
  started.get_future().wait();
  // While it runs, a write to its workspace commits, and both workspaces
  // answer reads. Should any of them wait for the long read, the bound below
  // lets the long read go and the test fails instead of hanging.
  auto meanwhile = std::async(std::launch::async, [&] {
    write_row(first_);
    write_row(second_);
    return std::make_pair(read_count(first_).value_or(-1), read_count(second_).value_or(-1));
  });
  const bool answered = meanwhile.wait_for(60s) == std::future_status::ready;
  release.set_value();
  ASSERT_TRUE(answered) << "a write or a small read waited for the long read";
  EXPECT_EQ(meanwhile.get(), std::make_pair(std::int64_t{2}, std::int64_t{1}));
  auto snapshot = long_read.get();
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  EXPECT_EQ(*snapshot, std::make_pair(std::int64_t{1}, std::int64_t{1})) << "one snapshot for the whole read";
}

TEST_F(WorkspaceReadTest, ClosingCutsAReadShortAndLeavesTheFileWhole) {
  write_row(first_);
  std::promise<void> started;
  auto endless = std::async(std::launch::async, [&] {
    return run_read_on(*thread_, first_, [&](store::Store& store) -> Result<std::int64_t> {
      started.set_value();
      auto n = store.connection().query_int64(
          "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT COUNT(*) FROM c");
      if (!n) return std::unexpected(Error(n.error()));
      return *n;
    });
  });
  started.get_future().wait();
  ASSERT_TRUE(run_on(*thread_, [this](WorkspaceRegistry& r) { return registry_close_store(r, first_); }));
  auto answer = endless.get();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().text(), kWorkspaceClosedText);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "first.sqlite-wal"))
      << "the writer closed last and took the log into the file";
}

TEST_F(WorkspaceReadTest, AMemoryWorkspaceReadsOnItsWriter) {
  auto memory = run_on(*thread_, [](WorkspaceRegistry& r) {
    auto handle = registry_open_memory_store(r, "company-1");
    if (handle) (void)r.find(*handle)->store->connection().exec("CREATE TABLE scratch(n INTEGER)");
    return handle;
  });
  ASSERT_TRUE(memory);
  EXPECT_TRUE(on_writer(*memory));
  write_row(*memory);
  EXPECT_EQ(read_count(*memory).value_or(-1), 1);
}

}  // namespace
}  // namespace tovra::bridge
