#pragma once
// The open workspace: the workspace root and identity, the store of the
// active workspace (storeProvider), and the hand-off that orders store
// closings before later openings.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/providers_core.h"

namespace tovra::app::shell {

struct WorkspaceIdentity {
  std::string workspaceId;
  std::string companyId;
  friend bool operator==(const WorkspaceIdentity&, const WorkspaceIdentity&) = default;
};

struct WorkspaceBootstrap {
  std::string deviceId;
  std::optional<WorkspaceIdentity> activeWorkspace;
};

// What opens and closes a store file; the bridge in the app, a fake in tests.
class WorkspaceStoreBackend {
 public:
  virtual ~WorkspaceStoreBackend() = default;
  virtual QCoro::Task<std::int64_t> open(std::string path, std::string companyId) = 0;
  virtual QCoro::Task<void> close(std::int64_t handle) = 0;
};

// The bridge's open_workspace_store and close_workspace_store.
std::shared_ptr<WorkspaceStoreBackend> bridgeWorkspaceStoreBackend();

// One open store. Closing happens once; later calls do nothing.
class NativeWorkspace {
 public:
  NativeWorkspace(std::shared_ptr<WorkspaceStoreBackend> backend, std::int64_t handle, std::string companyId,
                  bool lanTerminal, QString path);
  std::int64_t handle() const { return handle_; }
  const std::string& companyId() const { return companyId_; }
  bool isLanTerminal() const { return lanTerminal_; }
  const QString& path() const { return path_; }
  bool isClosed() const { return closed_; }
  QCoro::Task<void> close();

 private:
  std::shared_ptr<WorkspaceStoreBackend> backend_;
  std::int64_t handle_;
  std::string companyId_;
  bool lanTerminal_;
  QString path_;
  bool closed_ = false;
};

// Every store retired is closed, one after another in the order of
// retirement, 100 ms after the previous step; an opening first waits until
// every store retired before it has been closed. A failed close is printed
// as a debug line and does not hold up later openings.
class StoreHandoff {
 public:
  static StoreHandoff& process();
  void retire(std::shared_ptr<NativeWorkspace> store);
  QCoro::Task<void> settled();
  // The delay before each close (100 ms; tests may shorten it).
  std::chrono::milliseconds delay{100};

 private:
  QCoro::Task<void> drain();
  std::vector<std::shared_ptr<NativeWorkspace>> queue_;
  std::uint64_t retired_ = 0;
  std::uint64_t closed_ = 0;
  bool draining_ = false;
  std::vector<std::pair<std::uint64_t, std::coroutine_handle<>>> waiting_;
};

// The folder that holds workspace.json and workspaces/: TOVRA_WORKSPACE_DIR,
// else the per-user application data folder.
QString defaultWorkspaceRoot();

// The workspace root folder.
extern FutureProvider<QString> workspaceRootDirectoryProvider;
// The device id and active identity, read from workspace.json in the root.
// Until a workspace has been set up there, this device's local workspace
// ("local", company "local") is the active one.
extern FutureProvider<WorkspaceBootstrap> workspaceBootstrapProvider;
extern Provider<std::shared_ptr<WorkspaceStoreBackend>> workspaceStoreBackendProvider;
// Whether this device is joined to a LAN hub (read once per opening).
extern FutureProvider<bool> lanConnectionPresentProvider;
// The store of the active workspace: workspaces/<workspace id>.sqlite in the
// root, created when missing.
extern FutureProvider<std::shared_ptr<NativeWorkspace>> storeProvider;

// Reads workspace.json's activeWorkspace object; none when missing or unreadable.
std::optional<WorkspaceBootstrap> readWorkspaceJson(const QString& root);

}  // namespace tovra::app::shell
