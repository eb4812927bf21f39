#include "app/native/bridge/bridge_wire.h"

#include <dlfcn.h>

#include <utility>

#include "app/native/bridge/bridge_errors.h"

namespace tovra::app::native {
namespace {

constexpr const char* kExportNames[] = {
    "bridge_content_hash", "tovra_register_post", "tovra_buffer_alloc",     "tovra_buffer_free",
    "dispatch_async_call", "dispatch_sync_call",  "tovra_sync_result_free",
};

}  // namespace

BridgeWire::BridgeWire(Resolver resolver, std::string description)
    : resolver_(std::move(resolver)), description_(std::move(description)) {}

std::unique_ptr<BridgeWire> BridgeWire::open(const std::string& path, std::string description) {
  // RTLD_LOCAL: the core's symbols stay out of the app's namespace; only the
  // exports looked up here are reached.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    throw BridgeLoadError("could not load the bridge library " + description + ": " +
                          (why != nullptr ? why : "unknown error"));
  }
  return std::make_unique<BridgeWire>(
      [handle](const char* name) { return dlsym(handle, name); }, std::move(description));
}

void* BridgeWire::lookup(Export which) {
  auto& slot = exports_[static_cast<int>(which)];
  void* fn = slot.load(std::memory_order_acquire);
  if (fn != nullptr) return fn;
  const char* name = kExportNames[static_cast<int>(which)];
  fn = resolver_ ? resolver_(name) : nullptr;
  if (fn == nullptr) {
    throw BridgeSymbolError(std::string("the bridge library has no export named ") + name);
  }
  slot.store(fn, std::memory_order_release);
  return fn;
}

}  // namespace tovra::app::native
