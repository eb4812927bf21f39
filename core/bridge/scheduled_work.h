#pragma once
// A cancellable piece of scheduled work: the work is cancelled when the handle
// is dropped or cancelled, so an owner that goes away takes its timers along.

#include <functional>
#include <utility>

namespace tovra::bridge {

// Cancels a scheduled piece of registry work when dropped (or cancelled).
class ScheduledWork {
 public:
  ScheduledWork() = default;
  explicit ScheduledWork(std::move_only_function<void()> cancel) : cancel_(std::move(cancel)) {}
  ScheduledWork(ScheduledWork&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  ScheduledWork& operator=(ScheduledWork&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  ~ScheduledWork() { cancel(); }
  void cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::move_only_function<void()> cancel_;
};

}  // namespace tovra::bridge
