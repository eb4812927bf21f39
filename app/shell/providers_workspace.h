#pragma once
// The open workspace: the store of the active workspace (storeProvider) and
// the hand-off that orders store closings before later openings.
//
// storeProvider opens <root>/workspaces/<workspace id>.sqlite for the active
// identity once every store retired before has been closed. It is rebuilt
// when the bootstrap, the root folder, the demo session or the
// development-build flag changes (or on invalidation); each rebuild and its
// disposal retire the store it opened. The LAN connection is taken once per
// opening; a later change only updates the store's LAN-terminal flag.
#include <QString>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/native/native_workspace.h"
#include "app/shell/lan_connection_providers.h"
#include "app/shell/providers_core.h"
#include "app/shell/workspace_runtime.h"

namespace tovra::app::shell {

// Every store retired is closed, one after another in the order of
// retirement, 100 ms after the previous step; an opening first waits until
// every store retired before it has been closed. A failed close is printed
// as a debug line and does not hold up later openings.
class StoreHandoff {
 public:
  static StoreHandoff& process();
  void retire(std::shared_ptr<native::NativeWorkspace> store);
  QCoro::Task<void> settled();
  // The delay before each close (100 ms; tests may shorten it).
  std::chrono::milliseconds delay{100};

 private:
  QCoro::Task<void> drain();
  std::vector<std::shared_ptr<native::NativeWorkspace>> queue_;
  std::uint64_t retired_ = 0;
  std::uint64_t closed_ = 0;
  bool draining_ = false;
  std::vector<std::pair<std::uint64_t, std::coroutine_handle<>>> waiting_;
};

// The bridge calls that stores are opened with (the process's bridge; tests
// override it with a scripted stand-in).
extern Provider<std::shared_ptr<native::WorkspaceCalls>> workspaceCallsProvider;

// The store of the active workspace. A workspace held by the demo session
// always opens as a local store and stays local; any other store follows
// isLanClientProvider through NativeWorkspace::retainDeletePayload.
extern FutureProvider<std::shared_ptr<native::NativeWorkspace>> storeProvider;

}  // namespace tovra::app::shell
