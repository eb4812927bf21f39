#include "core/store/readers.h"

#include <utility>

namespace tovra::store {

ReaderLease::~ReaderLease() {
  if (pool_ && store_) pool_->give_back(std::move(store_));
}

std::shared_ptr<ReaderPool> ReaderPool::for_writer(Store& writer, std::size_t limit) {
  sqlite3* db = writer.connection().handle();
  const char* file = db == nullptr ? nullptr : sqlite3_db_filename(db, "main");
  if (file == nullptr || *file == '\0') return nullptr;
  auto mode = writer.connection().query_texts("PRAGMA journal_mode");
  if (!mode || mode->size() != 1 || mode->front() != "wal") return nullptr;
  return std::make_shared<ReaderPool>(file, writer.company_id(), limit);
}

ReaderPool::ReaderPool(std::string path, std::string company_id, std::size_t limit)
    : path_(std::move(path)), company_id_(std::move(company_id)), limit_(limit == 0 ? 1 : limit) {}

ReaderPool::~ReaderPool() { close(); }

StoreResult<ReaderLease> ReaderPool::lease() {
  const auto closed_error = [] {
    return std::unexpected(StoreError(sqlite_error(SQLITE_MISUSE, "the readers of this workspace are closed")));
  };
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closing_.load() || !idle_.empty() || out_ + idle_.size() < limit_; });
    if (closing_.load()) return closed_error();
    ++out_;
    if (!idle_.empty()) {
      std::unique_ptr<Store> reader = std::move(idle_.back());
      idle_.pop_back();
      return ReaderLease(shared_from_this(), std::move(reader));
    }
  }
  // Opening takes a while; other leases go on meanwhile.
  auto opened = store_open_reader(path_, company_id_);
  if (!opened) {
    {
      std::lock_guard lock(mutex_);
      --out_;
    }
    changed_.notify_all();
    return std::unexpected(std::move(opened).error());
  }
  sqlite3_progress_handler(opened->connection().handle(), kCloseCheckSteps, &ReaderPool::check_closing, this);
  ReaderLease lease(shared_from_this(), std::make_unique<Store>(std::move(*opened)));
  if (closing_.load()) return closed_error();  // the lease takes the reader back, closing it
  return lease;
}

void ReaderPool::give_back(std::unique_ptr<Store> reader) {
  {
    std::lock_guard lock(mutex_);
    // A reader that comes back to a closing pool closes before close() can
    // see it back, so that the writer still closes last.
    if (closing_.load()) {
      reader.reset();
    } else {
      idle_.push_back(std::move(reader));
    }
    --out_;
  }
  changed_.notify_all();
}

void ReaderPool::close() {
  std::vector<std::unique_ptr<Store>> closing;
  {
    std::unique_lock lock(mutex_);
    closing_.store(true);
    changed_.notify_all();
    changed_.wait(lock, [&] { return out_ == 0; });
    closing = std::move(idle_);
    idle_.clear();
  }
}

std::size_t ReaderPool::open_count() const {
  std::lock_guard lock(mutex_);
  return out_ + idle_.size();
}

int ReaderPool::check_closing(void* pool) { return static_cast<ReaderPool*>(pool)->closing_.load() ? 1 : 0; }

}  // namespace tovra::store
