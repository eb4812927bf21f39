#include "app/native/bridge/bridge_api.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace tovra::app::native {
namespace {

// Every call buffer starts at 8 bytes; the writer grew it to at least twice
// its size whenever a value did not fit.
constexpr size_t kFirstCapacity = 8;

struct LibraryBuffer {
  uint8_t* data;
  int32_t capacity;
  int32_t length;
};

LibraryBuffer toLibrary(BridgeWire& wire, const codec::Writer& w) {
  const size_t capacity = std::max(kFirstCapacity, w.capacity());
  if (capacity > static_cast<size_t>(INT32_MAX)) throw std::length_error("bridge arguments longer than 2 GiB");
  uint8_t* data = wire.bufferAlloc()(static_cast<int32_t>(capacity));
  if (data == nullptr) throw std::bad_alloc();
  if (w.size() != 0) std::memcpy(data, w.data(), w.size());
  return {data, static_cast<int32_t>(capacity), static_cast<int32_t>(w.size())};
}

}  // namespace

BridgeApi::FreeSyncResult::~FreeSyncResult() {
  try {
    if (result.len > 0) wire.syncResultFree()(result.ptr, result.len);
  } catch (...) {
    // The export was bound when the call was made; nothing to do here.
  }
}

void BridgeApi::dispatchAsync(const CallSpec& spec, int64_t port, const codec::Writer& w) {
  auto dispatch = wire_.dispatchAsync();
  LibraryBuffer buffer = toLibrary(wire_, w);
  dispatch(spec.id, port, buffer.data, buffer.capacity, buffer.length);
}

TovraSyncResult BridgeApi::dispatchSync(const CallSpec& spec, const std::function<void(codec::Writer&)>& encode) {
  BridgeWire::DispatchSyncFn dispatch = nullptr;
  LibraryBuffer buffer{};
  try {
    dispatch = wire_.dispatchSync();
    (void)wire_.syncResultFree();  // bound now, so the frame can always be freed
    codec::Writer w;
    encode(w);
    buffer = toLibrary(wire_, w);
  } catch (const std::exception& e) {
    throw BridgePanicException(fmt::format("the call of {} could not be made: {}", spec.name, e.what()));
  }
  return dispatch(spec.id, buffer.data, buffer.capacity, buffer.length);
}

}  // namespace tovra::app::native
