#pragma once
// BridgeHandler: the one process-wide value that every bridge entry shares.
// It holds the worker pool of asynchronous calls: one thread per processor
// reported when the handler was created, taking jobs from one first-in,
// first-out queue. Created by the first call of any entry, it lives until the
// process ends.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tovra::bridge {

class BridgeHandler {
 public:
  using Job = std::move_only_function<void()>;

  // The handler, created on first use. Threads that arrive while it is being
  // created wait; a failed creation is thrown and the next call tries again.
  static BridgeHandler& get();

  // Queues a job; a worker runs it once. Jobs must not throw.
  void queue(Job job);

  size_t worker_count() const { return workers_; }

  BridgeHandler(const BridgeHandler&) = delete;
  BridgeHandler& operator=(const BridgeHandler&) = delete;

 private:
  BridgeHandler();
  void start_worker(size_t number);
  void run_worker();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  size_t workers_ = 0;
};

}  // namespace tovra::bridge
