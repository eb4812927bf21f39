#include "core/bridge/call.h"
#include "core/bridge/dispatch.h"

namespace tovra::bridge {
namespace {

bool holds(int32_t id, const auto& table) {
  return id >= 1 && id <= kMaxFunctionId && table[id - 1] != nullptr;
}

}  // namespace

TovraSyncResult dispatch_sync(int32_t id, uint8_t* data, int32_t capacity, int32_t length) noexcept {
  if (!holds(id, kSyncTable)) return run_sync_unknown(id, ArgumentBuffer{data, capacity, length});
  return kSyncTable[id - 1](data, capacity, length);
}

void dispatch_async(int32_t id, int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept {
  if (!holds(id, kAsyncTable)) return run_async_unknown(id, port, ArgumentBuffer{data, capacity, length});
  kAsyncTable[id - 1](port, data, capacity, length);
}

}  // namespace tovra::bridge
