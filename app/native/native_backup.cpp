#include "app/native/native_backup.h"

#include <QCoreApplication>

#include "app/native/native_sync.h"
#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

LocalBackup localBackupFrom(const bridge::LocalBackupEntry& e) {
  return LocalBackup{e.path,       e.fileName,
                     e.bytes,      parseUtcTime(e.modifiedAt),
                     e.companyName, parseUtcTime(e.createdAt),
                     e.appVersion, e.rowCount,
                     e.error};
}

LocalRestore localRestoreFrom(const bridge::LocalRestoreSummary& s) {
  XkzRestore restored;
  for (const auto& c : s.restore.restoredCounts) {
    auto same = std::find_if(restored.counts.begin(), restored.counts.end(),
                             [&](const auto& entry) { return entry.first == c.collection; });
    if (same != restored.counts.end()) {
      same->second = c.count;
    } else {
      restored.counts.emplace_back(c.collection, c.count);
    }
  }
  restored.rows = s.restore.rows;
  return LocalRestore{std::move(restored), s.files};
}

std::string NativeBackup::appVersion() {
  const QString v = QCoreApplication::applicationVersion();
  return v.isEmpty() ? std::string("0.0.0") : v.toStdString();
}

QCoro::Task<std::vector<LocalBackup>> NativeBackup::listLocal(std::string folder) {
  auto entries = co_await listLocalBackups(folder);
  std::vector<LocalBackup> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(localBackupFrom(e));
  co_return out;
}

QCoro::Task<LocalBackup> NativeBackup::describeLocal(std::string archivePath) {
  bridge::LocalBackupEntry entry = co_await describeLocalBackup(archivePath);
  co_return localBackupFrom(entry);
}

QCoro::Task<LocalBackup> NativeBackup::createLocal(std::string attachmentsFolder, std::string backupFolder,
                                                   std::string picturesFolder) {
  bridge::LocalBackupRequest request{appVersion(), attachmentsFolder, picturesFolder, std::nullopt};
  bridge::LocalBackupEntry entry = co_await createLocalBackup(workspace_->handle(), backupFolder, request);
  co_return localBackupFrom(entry);
}

QCoro::Task<LocalRestore> NativeBackup::restoreLocal(std::string archivePath, std::string attachmentsFolder,
                                                     std::string picturesFolder) {
  bridge::LocalRestoreSummary summary =
      co_await restoreLocalBackup(workspace_->handle(), archivePath, attachmentsFolder, picturesFolder);
  co_return localRestoreFrom(summary);
}

QCoro::Task<std::string> NativeBackup::datasetJson() { co_return co_await workspaceDataset(workspace_->handle()); }

QCoro::Task<nlohmann::json> NativeBackup::dataset() {
  std::string text = co_await datasetJson();
  co_return decodeJsonObject(text, "workspace_dataset");
}

}  // namespace tovra::app::native
