#pragma once
// The binding to the opened tovra_bridge library: its handle, how it was
// opened (for diagnostics), and its exports, each looked up by name on first
// use and kept. The library is never unloaded.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "include/tovra_bridge.h"

namespace tovra::app::native {

class BridgeWire {
 public:
  // Finds an export by name; nullptr when the library has none.
  using Resolver = std::function<void*(const char* name)>;

  using ContentHashFn = int32_t (*)();
  using RegisterPostFn = void (*)(TovraPostFunction);
  using BufferAllocFn = uint8_t* (*)(int32_t);
  using BufferFreeFn = void (*)(uint8_t*, int32_t);
  using DispatchAsyncFn = void (*)(int32_t, int64_t, uint8_t*, int32_t, int32_t);
  using DispatchSyncFn = TovraSyncResult (*)(int32_t, uint8_t*, int32_t, int32_t);
  using SyncResultFreeFn = void (*)(uint8_t*, int32_t);

  BridgeWire(Resolver resolver, std::string description);
  BridgeWire(const BridgeWire&) = delete;
  BridgeWire& operator=(const BridgeWire&) = delete;

  // Opens the library at path. Throws BridgeLoadError with the platform's
  // error when it cannot be loaded.
  static std::unique_ptr<BridgeWire> open(const std::string& path, std::string description);

  // How the library was opened: the path, and any location tried first.
  const std::string& description() const { return description_; }

  // Each throws BridgeSymbolError naming the export when the library lacks it.
  ContentHashFn contentHash() { return bind<ContentHashFn>(Export::ContentHash); }
  RegisterPostFn registerPost() { return bind<RegisterPostFn>(Export::RegisterPost); }
  BufferAllocFn bufferAlloc() { return bind<BufferAllocFn>(Export::BufferAlloc); }
  BufferFreeFn bufferFree() { return bind<BufferFreeFn>(Export::BufferFree); }
  DispatchAsyncFn dispatchAsync() { return bind<DispatchAsyncFn>(Export::DispatchAsync); }
  DispatchSyncFn dispatchSync() { return bind<DispatchSyncFn>(Export::DispatchSync); }
  SyncResultFreeFn syncResultFree() { return bind<SyncResultFreeFn>(Export::SyncResultFree); }

 private:
  enum class Export { ContentHash, RegisterPost, BufferAlloc, BufferFree, DispatchAsync, DispatchSync, SyncResultFree };
  static constexpr int kExportCount = 7;

  void* lookup(Export which);
  template <class Fn>
  Fn bind(Export which) {
    return reinterpret_cast<Fn>(lookup(which));
  }

  Resolver resolver_;
  std::string description_;
  std::atomic<void*> exports_[kExportCount] = {};
};

}  // namespace tovra::app::native
