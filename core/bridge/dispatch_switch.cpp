#include <cstdio>
#include <cstdlib>

#include "core/bridge/dispatch.h"

namespace tovra::bridge {
namespace {

[[noreturn]] void unreachable() noexcept {
  std::fputs("internal error: entered unreachable code\n", stderr);
  std::abort();
}

}  // namespace

TovraSyncResult dispatch_sync(int32_t id, uint8_t* data, int32_t capacity, int32_t length) noexcept {
  if (id < 1 || id > kMaxFunctionId || kSyncTable[id - 1] == nullptr) unreachable();
  return kSyncTable[id - 1](data, capacity, length);
}

void dispatch_async(int32_t id, int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept {
  if (id < 1 || id > kMaxFunctionId || kAsyncTable[id - 1] == nullptr) unreachable();
  kAsyncTable[id - 1](port, data, capacity, length);
}

}  // namespace tovra::bridge
