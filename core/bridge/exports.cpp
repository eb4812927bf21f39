// The C entry points of libtovra_bridge (declared in include/tovra_bridge.h).
#include <cstdlib>

#include "bridge/generated/functions.h"
#include "core/bridge/dispatch.h"
#include "core/bridge/handler.h"
#include "core/bridge/post.h"
#include "include/tovra_bridge.h"

using namespace tovra::bridge;

extern "C" {

void dispatch_async_call(int32_t function_id, int64_t reply_port, uint8_t* args, int32_t capacity,
                         int32_t length) noexcept {
  dispatch_async(function_id, reply_port, args, capacity, length);
}

TovraSyncResult dispatch_sync_call(int32_t function_id, uint8_t* args, int32_t capacity, int32_t length) noexcept {
  return dispatch_sync(function_id, args, capacity, length);
}

int32_t bridge_content_hash(void) noexcept { return kContentHash; }

void deliver_callback_output(int32_t /*call_id*/, uint8_t* frame, int32_t /*capacity*/,
                             int32_t /*length*/) noexcept {
  // No bridge function passes an app callback, so no native call waits for
  // its output; the frame is released.
  try {
    BridgeHandler::get();
  } catch (...) {
  }
  std::free(frame);
}

uint8_t* tovra_buffer_alloc(int32_t capacity) noexcept {
  if (capacity <= 0) return nullptr;
  return static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity), 1));
}

void tovra_buffer_free(uint8_t* ptr, int32_t /*capacity*/) noexcept { std::free(ptr); }

void tovra_sync_result_free(uint8_t* ptr, int32_t len) noexcept {
  if (len > 0) std::free(ptr);
}

void tovra_register_post(TovraPostFunction post) noexcept { register_post_function(post); }

}  // extern "C"
