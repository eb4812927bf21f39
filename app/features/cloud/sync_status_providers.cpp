#include "app/features/cloud/sync_status_providers.h"

#include "app/native/native_workspace.h"
#include "app/shell/providers_records.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/workspace_runtime.h"

namespace tovra::app::features::cloud {

using shell::Ref;
using shell::StreamSink;

shell::Provider<std::shared_ptr<SyncDriver>> syncEngineProvider("syncEngineProvider", [](Ref&) {
  return std::shared_ptr<SyncDriver>();
});

shell::StreamProvider<native::SyncStatus> syncStatusProvider(
    "syncStatusProvider", [](Ref&, StreamSink<native::SyncStatus>) -> QCoro::Task<void> { co_return; });

shell::Provider<CloudHandshakeState> cloudHandshakeProvider("cloudHandshakeProvider", [](Ref&) {
  return CloudHandshakeState::notRequired;
});

shell::Provider<bool> cloudSessionRevokedProvider("cloudSessionRevokedProvider", [](Ref&) { return false; });

shell::Provider<std::function<QCoro::Task<void>()>> hardSyncWorkspaceProvider(
    "hardSyncWorkspaceProvider", [](Ref& ref) -> std::function<QCoro::Task<void>()> {
      std::shared_ptr<SyncDriver> driver = ref.watch(syncEngineProvider);
      return [driver]() -> QCoro::Task<void> {
        if (!driver) throw HardSyncException("This workspace is not connected to Tovra Cloud.");
        co_return;
      };
    });

shell::StreamProvider<std::int64_t> undeliverableChangeCountProvider(
    "undeliverableChangeCountProvider", [](Ref& ref, StreamSink<std::int64_t> sink) -> QCoro::Task<void> {
      if (ref.watch(shell::demoSessionProvider).has_value()) {
        sink.add(0);
        co_return;
      }
      std::shared_ptr<native::NativeWorkspace> store = co_await ref.watchFuture(shell::storeProvider);
      native::NativeWorkspace* workspace = store.get();
      co_await shell::forwardWatch(ref, sink, workspace->watchingEveryCommit<std::int64_t>([workspace] {
        return native::NativeSync(*workspace).undeliverableCount();
      }),
                                   [](std::int64_t n) { return n; });
    });

std::optional<QDateTime> lastSyncTime(const native::SyncStatus& status) {
  const std::optional<std::string>& text = status.lastUploadAt ? status.lastUploadAt : status.lastPullAt;
  if (!text) return std::nullopt;
  const std::optional<QDateTime> time = native::parseUtcTime(text);
  if (!time) return std::nullopt;
  return time->toLocalTime();
}

}  // namespace tovra::app::features::cloud
