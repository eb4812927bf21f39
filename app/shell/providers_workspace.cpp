#include "app/shell/providers_workspace.h"

#include <QDebug>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace tovra::app::shell {

namespace {

QCoro::Task<void> sleepFor(std::chrono::milliseconds delay) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(delay);
  co_await timer;
}

QString failureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown failure");
  }
}

// Tells the store this device's LAN-terminal flag; a failure is printed and
// retried by the store's next write (which sends the wiring again).
QCoro::Task<void> keepLanFlag(std::shared_ptr<native::NativeWorkspace> store, bool lanClient) {
  try {
    co_await store->retainDeletePayload(lanClient);
  } catch (...) {
    qDebug().noquote() << "Workspace store did not take the LAN-terminal flag:"
                       << failureText(std::current_exception());
  }
}

}  // namespace

StoreHandoff& StoreHandoff::process() {
  static auto* handoff = new StoreHandoff();
  return *handoff;
}

void StoreHandoff::retire(std::shared_ptr<native::NativeWorkspace> store) {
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
    } catch (...) {
      // Reported here; later openings go ahead.
      qDebug().noquote() << "Workspace store did not close:" << failureText(std::current_exception());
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
  Wait wait{this, retired_};
  co_await wait;
}

Provider<std::shared_ptr<native::WorkspaceCalls>> workspaceCallsProvider(
    "workspaceCallsProvider", [](Ref&) { return native::WorkspaceCalls::bridge(); });

FutureProvider<std::shared_ptr<native::NativeWorkspace>> storeProvider(
    "storeProvider", [](Ref& ref) -> QCoro::Task<std::shared_ptr<native::NativeWorkspace>> {
      // 1. What rebuilds the store; the LAN connection is only taken.
      ref.watchRebuilds(workspaceBootstrapProvider);
      ref.watchRebuilds(workspaceRootDirectoryProvider);
      const std::optional<DemoSession> demo = ref.watch(demoSessionProvider);
      const bool developmentBuild = ref.watch(developmentBuildProvider);
      const std::shared_ptr<native::WorkspaceCalls> calls = ref.watch(workspaceCallsProvider);
      auto& container = ref.container();
      ref.read(lanConnectionProvider);

      // 2-4. After every earlier store has closed: the active identity.
      // Every wait below may outlast this build, or its container: a build
      // that is no longer current publishes nothing and opens nothing.
      co_await StoreHandoff::process().settled();
      if (!ref.isCurrent()) co_return std::shared_ptr<native::NativeWorkspace>();
      const WorkspaceBootstrap bootstrap = co_await container.future(workspaceBootstrapProvider);
      if (!bootstrap.activeWorkspace) {
        // A stale build's outcome is dropped: it publishes nothing.
        if (!ref.isCurrent()) co_return std::shared_ptr<native::NativeWorkspace>();
        throw std::logic_error("No workspace is active on this device. Set one up or choose one first.");
      }
      const WorkspaceIdentity identity = *bootstrap.activeWorkspace;

      // 5-7. The sample to seed, whether the demo holds it, LAN or local.
      if (!ref.isCurrent()) co_return std::shared_ptr<native::NativeWorkspace>();
      const QString root = co_await container.future(workspaceRootDirectoryProvider);
      if (!ref.isCurrent()) co_return std::shared_ptr<native::NativeWorkspace>();
      const std::optional<SampleBusiness> sample = sampleToSeed(demo, developmentBuild, identity, root);
      const bool demoHolds = demo && demo->holds(identity, root);
      bool lanTerminal = false;
      if (!demoHolds) {
        const std::optional<native::LanConnection> connection = co_await container.future(lanConnectionProvider);
        lanTerminal = connection.has_value();
        if (!ref.isCurrent()) co_return std::shared_ptr<native::NativeWorkspace>();
      }

      // 8-9. Open; a build replaced meanwhile hands its store straight back.
      std::shared_ptr<native::NativeWorkspace> store = co_await identity.open(root, lanTerminal, calls);
      if (!ref.isCurrent()) {
        StoreHandoff::process().retire(store);
        co_return std::shared_ptr<native::NativeWorkspace>();
      }

      // 10. Retired on disposal and before every rebuild; follows the LAN flag.
      ref.onDispose([store] { StoreHandoff::process().retire(store); });
      if (!demoHolds) {
        // The subscription ends with this build (Ref::listen closes it on disposal).
        auto lanFlag = std::make_shared<Subscription>(ref.listen(
            isLanClientProvider, [store](const bool& lanClient) { keepLanFlag(store, lanClient); }, true));
        ref.onDispose([lanFlag] { lanFlag->close(); });
      }

      // 11. Sample data for a sample or development workspace.
      if (sample) {
        co_await seedIdentityIfMissing()(*store, ref.read(developmentUserRoleProvider));
        co_await seedSampleWorkspace()(*store, *sample, bootstrap.deviceId);
      }
      co_return store;
    });

}  // namespace tovra::app::shell
