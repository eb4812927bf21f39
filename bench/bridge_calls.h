#pragma once

// What the bridge benchmarks share: calls through the library's exported
// entries with a post function that keeps the last frame, and a memory
// workspace open for the length of a benchmark.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bridge/codec/codec.h"
#include "bridge/generated/api.h"
#include "include/tovra_bridge.h"

namespace tovra::bench {

// The frames that reached the post function: a count to wait on and the last
// frame's bytes. One call is in flight at a time.
struct PostedFrame {
  static inline std::atomic<std::uint64_t> count{0};
  static inline std::vector<std::uint8_t> last;

  static bool post(std::int64_t /*port*/, const std::uint8_t* frame, std::int32_t len) {
    last.assign(frame, frame + len);
    count.fetch_add(1, std::memory_order_release);
    count.notify_one();
    return true;
  }
  static bool last_is_success() { return !last.empty() && last[0] == 0; }
};

inline void register_post_once() {
  static const bool registered = [] {
    tovra_register_post(&PostedFrame::post);
    return true;
  }();
  (void)registered;
}

// One asynchronous call through the exported entry, waiting for its frame;
// true when the frame is a success.
inline bool call_through_bridge(std::int32_t id, const bridge::codec::Writer& args,
                                std::int64_t reply_port = 7) {
  const auto length = static_cast<std::int32_t>(args.size());
  std::uint8_t* buffer = tovra_buffer_alloc(length);
  if (length > 0) std::memcpy(buffer, args.data(), args.size());
  const std::uint64_t before = PostedFrame::count.load(std::memory_order_acquire);
  dispatch_async_call(id, reply_port, buffer, length, length);
  PostedFrame::count.wait(before, std::memory_order_acquire);
  return PostedFrame::last_is_success();
}

// An open memory workspace, closed at the end.
class MemoryWorkspace {
 public:
  explicit MemoryWorkspace(const std::string& company) {
    auto opened = bridge::api::open_memory_workspace_store(company);
    if (opened) handle_ = *opened;
  }
  ~MemoryWorkspace() {
    if (handle_) (void)bridge::api::close_workspace_store(*handle_);
  }
  MemoryWorkspace(const MemoryWorkspace&) = delete;
  MemoryWorkspace& operator=(const MemoryWorkspace&) = delete;
  const std::optional<std::int64_t>& handle() const { return handle_; }

 private:
  std::optional<std::int64_t> handle_;
};

}  // namespace tovra::bench
