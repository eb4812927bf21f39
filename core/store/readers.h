#pragma once
// The reader connections of one workspace file in write-ahead-log mode: reads
// that need not see an open transaction of the writer run on them, beside the
// writer. In that mode a reader never waits for the writer and the writer
// never waits for a reader; each read transaction sees the database as it was
// committed when the read began.
//
// Ownership and threads: a ReaderPool is shared (std::shared_ptr) by the
// owner of the writer and the threads that lease from it; its members may be
// called from any thread. A lease lends one reader to one thread until the
// lease goes; readers open as they are first needed, up to the pool's limit,
// and a lease waits while every one is lent. The owner closes the pool before
// it closes the writer: reads still running are cut short (they fail with
// SQLite's "interrupted"), close waits until their leases are back and
// closes every reader, so the writer closes last and takes the log into the
// database file with it.
//
// A reader is a Store of its own (store_open_reader) whose list caches live
// as long as the pool.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/store/store.h"

namespace tovra::store {

class ReaderPool;

// One reader on loan to the calling thread; it goes back when the lease goes.
class ReaderLease {
 public:
  ReaderLease(ReaderLease&& other) noexcept = default;
  ReaderLease& operator=(ReaderLease&&) = delete;
  ReaderLease(const ReaderLease&) = delete;
  ReaderLease& operator=(const ReaderLease&) = delete;
  ~ReaderLease();

  Store& store() { return *store_; }

 private:
  friend class ReaderPool;
  ReaderLease(std::shared_ptr<ReaderPool> pool, std::unique_ptr<Store> store)
      : pool_(std::move(pool)), store_(std::move(store)) {}

  std::shared_ptr<ReaderPool> pool_;
  std::unique_ptr<Store> store_;
};

class ReaderPool : public std::enable_shared_from_this<ReaderPool> {
 public:
  static constexpr std::size_t kReaderLimit = 4;
  // Every reader checks this often (in SQLite virtual machine steps) whether
  // its pool is closing.
  static constexpr int kCloseCheckSteps = 1000;

  // The readers of the file that `writer` has open, or none when the writer's
  // database is not a file in write-ahead-log mode (a memory workspace): its
  // reads stay on the writer. Run on the writer's thread.
  static std::shared_ptr<ReaderPool> for_writer(Store& writer, std::size_t limit = kReaderLimit);

  ReaderPool(std::string path, std::string company_id, std::size_t limit);
  ~ReaderPool();
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;

  // A free reader, opened when none is idle and the limit allows; waits while
  // every reader is lent. Fails once the pool is closed (closed() then
  // tells), or with the error of a reader that cannot open.
  StoreResult<ReaderLease> lease();

  // Cuts the running reads short, waits until every lease is back, closes
  // every reader; later leases fail. Never call it while holding a lease.
  void close();
  bool closed() const { return closing_.load(); }

  // Readers open now, lent or idle.
  std::size_t open_count() const;

 private:
  friend class ReaderLease;
  void give_back(std::unique_ptr<Store> reader);
  static int check_closing(void* pool);

  const std::string path_;
  const std::string company_id_;
  const std::size_t limit_;
  std::atomic<bool> closing_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Store>> idle_;
  std::size_t out_ = 0;  // lent, or being opened for a lease
};

}  // namespace tovra::store
