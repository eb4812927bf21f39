#pragma once
// One synchronous call through the bridge's exported entry, as the app makes
// it: the arguments written with the bridge codec into a buffer the library
// owns, and the answer split into its kind byte (0 success, 1 error, 3 panic)
// and body.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bridge/codec/codec.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge::testing {

struct SyncFrame {
  int kind = -1;
  std::vector<uint8_t> body;
};

template <class... Args>
SyncFrame callSync(int32_t function_id, const Args&... args) {
  codec::Writer w;
  (codec::write(w, args), ...);
  const int32_t length = static_cast<int32_t>(w.size());
  uint8_t* data = tovra_buffer_alloc(length);
  if (length > 0) std::memcpy(data, w.data(), w.size());
  TovraSyncResult r = dispatch_sync_call(function_id, data, length, length);
  SyncFrame frame;
  if (r.len > 0) {
    frame.kind = r.ptr[0];
    frame.body.assign(r.ptr + 1, r.ptr + r.len);
  }
  tovra_sync_result_free(r.ptr, r.len);
  return frame;
}

}  // namespace tovra::bridge::testing
