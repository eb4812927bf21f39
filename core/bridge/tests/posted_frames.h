#pragma once

// The frames the library posts to the app, by port, for tests that drive the
// bridge through its exported entries.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace tovra::testing {

class PostedFrames {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Never destroyed: a feed thread may still post its close frame while the
  // program exits.
  static PostedFrames& instance() {
    static PostedFrames* frames = new PostedFrames;
    return *frames;
  }
  // The post function to register with the library.
  static bool post(std::int64_t port, const std::uint8_t* frame, std::int32_t len) {
    PostedFrames& p = instance();
    {
      std::lock_guard lock(p.mutex_);
      if (p.refusing_.contains(port)) return false;
      p.frames_[port].emplace_back(frame, frame + len);
    }
    p.arrived_.notify_all();
    return true;
  }
  // From now on a post to `port` fails, as it does for an app that went away.
  void refuse(std::int64_t port) {
    std::lock_guard lock(mutex_);
    refusing_.insert(port);
  }
  // The port's frames once it holds `count`, or when the wait gives up.
  std::vector<Bytes> wait(std::int64_t port, std::size_t count,
                          std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, limit, [&] { return frames_[port].size() >= count; });
    return frames_[port];
  }
  std::vector<Bytes> now(std::int64_t port) {
    std::lock_guard lock(mutex_);
    return frames_[port];
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::int64_t, std::vector<Bytes>> frames_;
  std::set<std::int64_t> refusing_;
};

}  // namespace tovra::testing
