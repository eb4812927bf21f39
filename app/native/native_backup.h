#pragma once
// NativeBackup: local backup archives (.xkz) in a folder, and the
// whole-workspace dataset. One bridge call per operation.

#include <QDateTime>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "bridge/generated/records.h"

namespace tovra::app::native {

class NativeWorkspace;

struct LocalBackup {
  std::string path;
  std::string file;
  int64_t bytes = 0;
  std::optional<QDateTime> modifiedAt;
  std::optional<std::string> companyName;
  std::optional<QDateTime> createdAt;
  std::optional<std::string> appVersion;
  std::optional<int64_t> rows;
  std::optional<std::string> error;
};

struct XkzRestore {
  // Per collection, in the native order.
  std::vector<std::pair<std::string, int64_t>> counts;
  int64_t rows = 0;
};

struct LocalRestore {
  XkzRestore restored;
  int64_t files = 0;
};

LocalBackup localBackupFrom(const bridge::LocalBackupEntry& entry);
LocalRestore localRestoreFrom(const bridge::LocalRestoreSummary& summary);

class NativeBackup {
 public:
  explicit NativeBackup(NativeWorkspace& workspace) : workspace_(&workspace) {}

  // The app version written into new archives.
  static std::string appVersion();

  static QCoro::Task<std::vector<LocalBackup>> listLocal(std::string folder);
  static QCoro::Task<LocalBackup> describeLocal(std::string archivePath);
  QCoro::Task<LocalBackup> createLocal(std::string attachmentsFolder, std::string backupFolder,
                                       std::string picturesFolder);
  QCoro::Task<LocalRestore> restoreLocal(std::string archivePath, std::string attachmentsFolder,
                                         std::string picturesFolder);
  QCoro::Task<std::string> datasetJson();
  QCoro::Task<nlohmann::json> dataset();

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
