#include "core/bridge/watch_leases.h"

#include <utility>

namespace tovra::bridge {

WatchLeases::Lease& WatchLeases::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    release();
    leases_ = std::move(other.leases_);
  }
  return *this;
}

void WatchLeases::Lease::release() noexcept {
  std::shared_ptr<WatchLeases> leases = std::move(leases_);
  if (!leases) return;
  {
    std::lock_guard lock(leases->mutex_);
    --leases->held_;
  }
  leases->released_.notify_all();
}

WatchLeases::Lease WatchLeases::take(const std::shared_ptr<WatchLeases>& leases) {
  {
    std::lock_guard lock(leases->mutex_);
    ++leases->held_;
  }
  return Lease(leases);
}

void WatchLeases::wait_until_released() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return held_ == 0; });
}

}  // namespace tovra::bridge
