#pragma once
// Posting frames to the app's ports through the post function that the app
// registered. Safe from any thread.

#include <cstdint>

#include "bridge/codec/codec.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge {

void register_post_function(TovraPostFunction post) noexcept;

// Hands the frame to the app and releases it. When no post function is
// registered or the app refuses the frame (its port is closed), the frame is
// dropped with a warning and false is returned; nothing is retried.
bool post_frame(int64_t port, codec::Buffer frame) noexcept;

}  // namespace tovra::bridge
