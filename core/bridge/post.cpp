#include "core/bridge/post.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>

namespace tovra::bridge {
namespace {

std::atomic<TovraPostFunction> g_post{nullptr};

}  // namespace

void register_post_function(TovraPostFunction post) noexcept { g_post.store(post, std::memory_order_release); }

bool post_frame(int64_t port, codec::Buffer frame) noexcept {
  TovraPostFunction post = g_post.load(std::memory_order_acquire);
  bool accepted = post != nullptr && post(port, frame.data, frame.size);
  std::free(frame.data);
  if (!accepted) {
    // No logger is installed in the core yet; standard output is the fallback.
    try {
      fmt::print("warning: a bridge message could not be posted to the app (port {}); "
                 "this is harmless while the app restarts\n",
                 port);
      std::fflush(stdout);
    } catch (...) {
    }
  }
  return accepted;
}

}  // namespace tovra::bridge
