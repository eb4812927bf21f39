// Reader connections beside the writer of a workspace file in write-ahead-log
// mode: what they see, what they may do, and how their pool closes.
#include "core/store/readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

// A file workspace's writer and its reader pool.
class ReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_.path() / "workspace.sqlite").string();
    auto connection = store_open(path_);
    ASSERT_TRUE(connection) << connection.error().text();
    writer_.emplace(store_new(std::move(*connection), "company-1"));
    ASSERT_TRUE(writer_->connection().exec("CREATE TABLE scratch(n INTEGER)"));
    pool_ = ReaderPool::for_writer(*writer_);
    ASSERT_TRUE(pool_);
  }
  void TearDown() override {
    if (pool_) pool_->close();
  }

  static std::int64_t count(Store& store) {
    return store.connection().query_int64("SELECT COUNT(*) FROM scratch").value_or(-1);
  }
  void write_row() { ASSERT_TRUE(writer_->connection().exec("INSERT INTO scratch VALUES (1)")); }

  testing::TempDir dir_;
  std::string path_;
  std::optional<Store> writer_;
  std::shared_ptr<ReaderPool> pool_;
};

TEST_F(ReadersTest, AWorkspaceFileOpensInWriteAheadLogModeWithFullSync) {
  EXPECT_EQ(writer_->connection().query_texts("PRAGMA journal_mode").value(), std::vector<std::string>{"wal"});
  EXPECT_EQ(writer_->connection().query_int64("PRAGMA synchronous").value(), 2) << "FULL";
  // A memory workspace has no log and so no readers: its reads stay on the
  // writer.
  auto memory = store_open_in_memory("company-1");
  ASSERT_TRUE(memory);
  EXPECT_EQ(ReaderPool::for_writer(*memory), nullptr);
}

TEST_F(ReadersTest, AReaderIsReadOnlyAndHasTheStoreFunctions) {
  auto lease = pool_->lease();
  ASSERT_TRUE(lease) << lease.error().text();
  EXPECT_EQ(lease->store().company_id(), "company-1");
  auto refused = lease->store().connection().exec("INSERT INTO scratch VALUES (1)");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, SQLITE_READONLY);
  auto lowered = lease->store().connection().query_texts("SELECT tovra_lower('ÄBC')");
  ASSERT_TRUE(lowered) << lowered.error().message;
  EXPECT_EQ(lowered->front(), "äbc");
}

TEST_F(ReadersTest, AReadTransactionKeepsItsSnapshotWhileTheWriterCommits) {
  write_row();
  auto lease = pool_->lease();
  ASSERT_TRUE(lease);
  Connection& reader = lease->store().connection();
  EXPECT_EQ(count(lease->store()), 1) << "a read begun after a commit sees it";
  {
    auto snapshot = Transaction::begin(reader);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(count(lease->store()), 1);
    write_row();  // does not wait for the open read
    write_row();
    EXPECT_EQ(count(lease->store()), 1) << "one snapshot for the whole read";
  }
  EXPECT_EQ(count(lease->store()), 3);
}

TEST_F(ReadersTest, ALeaseWaitsForAFreeReaderUpToTheLimit) {
  auto single = std::make_shared<ReaderPool>(path_, "company-1", 1);
  std::optional<ReaderLease> first;
  {
    auto leased = single->lease();
    ASSERT_TRUE(leased);
    first.emplace(std::move(*leased));
  }
  std::promise<void> asked;
  auto second = std::async(std::launch::async, [&] {
    asked.set_value();
    auto leased = single->lease();
    return leased ? count(leased->store()) : -1;
  });
  asked.get_future().wait();
  EXPECT_EQ(single->open_count(), 1u);
  first.reset();
  EXPECT_EQ(second.get(), 0);
  EXPECT_EQ(single->open_count(), 1u) << "the reader given back is lent again";
  single->close();
}

TEST_F(ReadersTest, ClosingCutsARunningReadShortAndTheWriterClosesLast) {
  std::promise<void> started;
  auto reading = std::async(std::launch::async, [&]() -> SqliteResult<std::int64_t> {
    auto lease = pool_->lease();
    if (!lease) return std::unexpected(sqlite_error(SQLITE_MISUSE, lease.error().text()));
    started.set_value();
    // Counts for ever unless cut short.
    return lease->store().connection().query_int64(
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT COUNT(*) FROM c");
  });
  started.get_future().wait();
  pool_->close();
  auto answer = reading.get();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, SQLITE_INTERRUPT);
  EXPECT_TRUE(pool_->closed());
  EXPECT_FALSE(pool_->lease());
  EXPECT_EQ(pool_->open_count(), 0u);

  write_row();
  writer_.reset();
  // The writer closed last and took the log into the file: a bare copy of
  // the file alone now holds every commit.
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
}

}  // namespace
}  // namespace tovra::store
