#pragma once
// The table watches of one workspace that may still post to the app. Each
// watch holds a lease from its registration until its thread has posted its
// last frame (the close of its stream) and let everything of the workspace
// go; closing the workspace waits until no lease is held, so that the close
// answers only once its watches are quiet and a host that exits right after
// it is never called back.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace tovra::bridge {

class WatchLeases {
 public:
  // One watch's lease; move-only. Released by release() or when dropped.
  class Lease {
   public:
    Lease() = default;
    ~Lease() { release(); }
    Lease(Lease&& other) noexcept : leases_(std::move(other.leases_)) {}
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    void release() noexcept;

   private:
    friend class WatchLeases;
    explicit Lease(std::shared_ptr<WatchLeases> leases) : leases_(std::move(leases)) {}
    std::shared_ptr<WatchLeases> leases_;
  };

  // A lease for one more watch of the workspace.
  static Lease take(const std::shared_ptr<WatchLeases>& leases);

  // Blocks until every lease is released. Never call it on the workspace
  // thread: a watch ends with a job on it.
  void wait_until_released();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::size_t held_ = 0;
};

}  // namespace tovra::bridge
