#include "app/native/native_sync.h"

#include <stdexcept>

#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

int64_t syncDeadlineSeconds(std::chrono::microseconds duration) {
  if (duration.count() <= 0) throw std::invalid_argument("deadline: a driven sync call needs time to run in");
  return std::max<int64_t>(1, duration.count() / 1000000);
}

std::optional<QDateTime> parseUtcTime(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  QDateTime time = QDateTime::fromString(QString::fromStdString(*text), Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time.toUTC();
}

SyncStatus syncStatusFrom(const bridge::SyncStatusView& view) {
  SyncStatus status;
  status.configured = view.configured;
  status.pending = view.upCount;
  status.uploading = view.caughtUp;
  status.lastUploadAt = view.lastUploadAt;
  status.uploadError = view.upDetail;
  status.failedPolls = view.downFailures;
  status.pollsRefused = view.downUnreachable;
  status.lastPollFailure = view.downDetail;
  status.lastPullAt = view.lastDownloadAt;
  status.downloading = view.initialDownloadComplete;
  for (const auto& t : view.downTables) {
    status.tables.push_back(SyncTableProgress{t.table, static_cast<SyncTablePhase>(t.phase), t.rowsApplied});
  }
  status.downloadProgress = view.downloadProgress;
  status.lastError = view.lastError;
  return status;
}

CloudSummary cloudSummaryFrom(const bridge::CloudSummaryView& view) {
  CloudSummary summary;
  for (const auto& t : view.tables) summary.tables.push_back(CloudTableSummary{t.table, t.rowCount});
  summary.lastUpdatedAt = parseUtcTime(view.lastChangeAt.value_or(std::string()));
  summary.records = view.totalRecords;
  summary.mergeSafe = view.safeToMerge;
  for (const auto& t : view.otherTables) summary.populatedTables.push_back(CloudTableSummary{t.table, t.rowCount});
  return summary;
}

CloudConflictRecord cloudConflictRecordFrom(const bridge::CloudConflictRecordView& view) {
  return CloudConflictRecord{view.table, view.recordId, parseUtcTime(view.updatedAt), view.version, !view.present,
                             view.label};
}

std::optional<CloudSyncCredentials> readCloudSyncCredentials(const nlohmann::json& sync,
                                                             const std::optional<std::string>& storedToken) {
  nlohmann::json value = sync;
  if (storedToken && value.is_object()) value["token"] = *storedToken;
  auto native = domainReadCloudSyncCredentials(value.dump());
  if (!native) return std::nullopt;
  return CloudSyncCredentials{native->token,           native->uploadEndpoint,  native->shapeBaseUrl,
                              native->statusEndpoint,  native->summaryEndpoint, native->pullEndpoint};
}

nlohmann::json syncSettingsWithoutToken(nlohmann::json sync) {
  if (sync.is_object()) sync.erase("token");
  return sync;
}

QCoro::Task<void> NativeSync::configure(bridge::CloudSyncSetup setup) {
  co_await configureSync(workspace_->handle(), setup);
}

QCoro::Task<void> NativeSync::hardSync() {
  const int64_t seconds = syncDeadlineSeconds(kHardSyncDeadline);
  co_await native::hardSync(workspace_->handle(), seconds);
}

QCoro::Task<SyncFlush> NativeSync::flush() {
  const int64_t seconds = syncDeadlineSeconds(kFlushDeadline);
  bridge::SyncFlushOutcome outcome = co_await flushSync(workspace_->handle(), seconds);
  co_return SyncFlush{outcome.uploaded, outcome.pending, outcome.error};
}

QCoro::Task<SyncPull> NativeSync::pull() {
  const int64_t seconds = syncDeadlineSeconds(kPullDeadline);
  co_await pullSync(workspace_->handle(), seconds);
  co_return SyncPull{};
}

QCoro::Task<void> NativeSync::wake() { co_await wakeSync(workspace_->handle()); }

QCoro::Task<std::optional<std::string>> NativeSync::refreshPullEndpoint() {
  const int64_t seconds = syncDeadlineSeconds(kRefreshPullDeadline);
  co_return co_await native::refreshPullEndpoint(workspace_->handle(), seconds);
}

QCoro::Task<SyncStatus> NativeSync::status() {
  bridge::SyncStatusView view = co_await syncStatus(workspace_->handle());
  co_return syncStatusFrom(view);
}

QCoro::Task<CloudSummary> NativeSync::fetchSummary() {
  const int64_t seconds = syncDeadlineSeconds(kFlushDeadline);
  bridge::CloudSummaryView view = co_await fetchCloudSummary(workspace_->handle(), seconds);
  co_return cloudSummaryFrom(view);
}

QCoro::Task<std::vector<CloudConflictRecord>> NativeSync::fetchConflicts(
    std::vector<bridge::CloudRecordRefView> records) {
  const int64_t seconds = syncDeadlineSeconds(kFlushDeadline);
  auto views = co_await fetchCloudConflicts(workspace_->handle(), records, seconds);
  std::vector<CloudConflictRecord> out;
  out.reserve(views.size());
  for (const auto& v : views) out.push_back(cloudConflictRecordFrom(v));
  co_return out;
}

QCoro::Task<nlohmann::json> NativeSync::inspectQueueRecovery(std::string reviewerId) {
  const int64_t seconds = syncDeadlineSeconds(kQueueRecoveryDeadline);
  std::string text = co_await native::inspectQueueRecovery(workspace_->handle(), reviewerId, seconds);
  co_return decodeJsonObject(text, "inspect_queue_recovery");
}

QCoro::Task<nlohmann::json> NativeSync::commandDiagnostics(std::string userId, std::optional<int64_t> beforeSequence) {
  std::string text = co_await native::commandDiagnostics(workspace_->handle(), userId, beforeSequence);
  co_return decodeJsonObject(text, "command_diagnostics");
}

QCoro::Task<int64_t> NativeSync::undeliverableCount() {
  co_return co_await undeliverableMutationCount(workspace_->handle());
}

QCoro::Task<int64_t> NativeSync::purgeUndeliverable() {
  co_return co_await purgeUndeliverableMutations(workspace_->handle());
}

QCoro::Task<bool> NativeSync::forget() { co_return co_await forgetSync(workspace_->handle()); }

}  // namespace tovra::app::native
