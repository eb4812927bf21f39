#include "app/shell/providers_workspace.h"

#include <QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "bridge/generated/client_calls.h"

namespace tovra::app::shell {

// --- stores --------------------------------------------------------------------

NativeWorkspace::NativeWorkspace(std::shared_ptr<WorkspaceStoreBackend> backend, std::int64_t handle,
                                 std::string companyId, bool lanTerminal, QString path)
    : backend_(std::move(backend)),
      handle_(handle),
      companyId_(std::move(companyId)),
      lanTerminal_(lanTerminal),
      path_(std::move(path)) {}

QCoro::Task<void> NativeWorkspace::close() {
  if (closed_) co_return;
  closed_ = true;
  co_await backend_->close(handle_);
}

namespace {

class BridgeBackend final : public WorkspaceStoreBackend {
 public:
  QCoro::Task<std::int64_t> open(std::string path, std::string companyId) override {
    co_return co_await native::openWorkspaceStore(path, companyId);
  }
  QCoro::Task<void> close(std::int64_t handle) override { co_await native::closeWorkspaceStore(handle); }
};

QCoro::Task<void> sleepFor(std::chrono::milliseconds delay) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(delay);
  co_await timer;
}

}  // namespace

std::shared_ptr<WorkspaceStoreBackend> bridgeWorkspaceStoreBackend() {
  return std::make_shared<BridgeBackend>();
}

StoreHandoff& StoreHandoff::process() {
  static auto* handoff = new StoreHandoff();
  return *handoff;
}

void StoreHandoff::retire(std::shared_ptr<NativeWorkspace> store) {
  queue_.push_back(std::move(store));
  ++retired_;
  if (!draining_) drain();
}

QCoro::Task<void> StoreHandoff::drain() {
  draining_ = true;
  while (!queue_.empty()) {
    auto store = queue_.front();
    queue_.erase(queue_.begin());
    co_await sleepFor(delay);
    try {
      co_await store->close();
    } catch (const std::exception& error) {
      qDebug().noquote() << "Workspace store did not close:" << error.what();
    }
    ++closed_;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [target, handle] : waiting) {
      if (closed_ >= target)
        handle.resume();
      else
        waiting_.emplace_back(target, handle);
    }
  }
  draining_ = false;
}

QCoro::Task<void> StoreHandoff::settled() {
  struct Wait {
    StoreHandoff* self;
    std::uint64_t target;
    bool await_ready() const noexcept { return self->closed_ >= target; }
    void await_suspend(std::coroutine_handle<> h) { self->waiting_.emplace_back(target, h); }
    void await_resume() const noexcept {}
  };
  co_await Wait{this, retired_};
}

// --- bootstrap -----------------------------------------------------------------

QString defaultWorkspaceRoot() {
  const QString fromEnv = qEnvironmentVariable("TOVRA_WORKSPACE_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tovra";
}

std::optional<WorkspaceBootstrap> readWorkspaceJson(const QString& root) {
  QFile file(root + "/workspace.json");
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  const auto doc = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  WorkspaceBootstrap out;
  if (auto d = doc.find("deviceId"); d != doc.end() && d->is_string()) out.deviceId = d->get<std::string>();
  if (auto a = doc.find("activeWorkspace"); a != doc.end() && a->is_object()) {
    auto id = a->find("workspaceId");
    auto company = a->find("companyId");
    if (id != a->end() && id->is_string() && company != a->end() && company->is_string())
      out.activeWorkspace = WorkspaceIdentity{id->get<std::string>(), company->get<std::string>()};
  }
  return out;
}

namespace {

// A workspace id names a file in workspaces/: a bare name only.
bool isBareName(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
         id.find('\\') == std::string::npos && id.find('\0') == std::string::npos;
}

}  // namespace

FutureProvider<QString> workspaceRootDirectoryProvider("workspaceRootDirectoryProvider",
                                                       [](Ref&) -> QCoro::Task<QString> {
                                                         co_return defaultWorkspaceRoot();
                                                       });

FutureProvider<WorkspaceBootstrap> workspaceBootstrapProvider(
    "workspaceBootstrapProvider", [](Ref& ref) -> QCoro::Task<WorkspaceBootstrap> {
      const QString root = co_await ref.watchFuture(workspaceRootDirectoryProvider);
      if (auto stored = readWorkspaceJson(root)) co_return *stored;
      co_return WorkspaceBootstrap{"", WorkspaceIdentity{"local", "local"}};
    });

Provider<std::shared_ptr<WorkspaceStoreBackend>> workspaceStoreBackendProvider(
    "workspaceStoreBackendProvider", [](Ref&) { return bridgeWorkspaceStoreBackend(); });

FutureProvider<bool> lanConnectionPresentProvider("lanConnectionPresentProvider",
                                                  [](Ref& ref) -> QCoro::Task<bool> {
                                                    const QString root = co_await ref.watchFuture(
                                                        workspaceRootDirectoryProvider);
                                                    co_return QFile::exists(root + "/lan-connection.json");
                                                  });

FutureProvider<std::shared_ptr<NativeWorkspace>> storeProvider(
    "storeProvider", [](Ref& ref) -> QCoro::Task<std::shared_ptr<NativeWorkspace>> {
      // Subscribe first, so a change of either rebuilds the store.
      ref.watchRebuilds(workspaceBootstrapProvider);
      ref.watchRebuilds(workspaceRootDirectoryProvider);
      auto backend = ref.watch(workspaceStoreBackendProvider);
      auto& container = ref.container();
      co_await StoreHandoff::process().settled();
      const WorkspaceBootstrap bootstrap = co_await container.future(workspaceBootstrapProvider);
      if (!bootstrap.activeWorkspace) {
        if (!ref.isCurrent()) co_await std::suspend_always{};  // stale: never completes
        throw std::logic_error("No workspace is active on this device. Set one up or choose one first.");
      }
      const WorkspaceIdentity identity = *bootstrap.activeWorkspace;
      if (!isBareName(identity.workspaceId))
        throw std::invalid_argument("The active workspace id \"" + identity.workspaceId +
                                    "\" is not a valid file name.");
      const QString root = co_await container.future(workspaceRootDirectoryProvider);
      const bool lanTerminal = co_await container.future(lanConnectionPresentProvider);
      const QString folder = root + "/workspaces";
      if (!QDir().mkpath(folder))
        throw std::runtime_error("Tovra cannot create the folder " + folder.toStdString() + ".");
      const QString path = folder + "/" + QString::fromStdString(identity.workspaceId) + ".sqlite";
      const std::int64_t handle = co_await backend->open(path.toStdString(), identity.companyId);
      auto store = std::make_shared<NativeWorkspace>(backend, handle, identity.companyId, lanTerminal, path);
      if (!ref.isCurrent()) {
        StoreHandoff::process().retire(store);
        co_await std::suspend_always{};
      }
      ref.onDispose([store] { StoreHandoff::process().retire(store); });
      co_return store;
    });

}  // namespace tovra::app::shell
