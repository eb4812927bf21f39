#pragma once
// The two dispatch tables: function id to entry, one table per call mode,
// generated from the bridge definition (dispatch.cpp in the build tree).

#include <array>
#include <cstdint>

#include "bridge/generated/functions.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge {

using SyncEntry = TovraSyncResult (*)(uint8_t* data, int32_t capacity, int32_t length) noexcept;
using AsyncEntry = void (*)(int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept;

// Indexed by id - 1; a null slot is an id of the other mode or of no function.
extern const std::array<SyncEntry, kMaxFunctionId> kSyncTable;
extern const std::array<AsyncEntry, kMaxFunctionId> kAsyncTable;

// Run the entry of the id. An id that the table does not hold (no function,
// or a function of the other mode) is answered with a panic frame, as a
// malformed argument buffer is, and the library keeps serving: the content
// hash makes such an id a broken build or a hostile caller, never a reason to
// end the process.
TovraSyncResult dispatch_sync(int32_t id, uint8_t* data, int32_t capacity, int32_t length) noexcept;
void dispatch_async(int32_t id, int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept;

}  // namespace tovra::bridge
