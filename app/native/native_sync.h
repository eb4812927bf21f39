#pragma once
// NativeSync: the app's handle on the native sync engine of one workspace.
// Each operation makes one bridge call with the store handle and converts
// the answer; the driven calls pass a deadline in whole seconds (at least 1).
//
// The cloud sync token is a secret: it is kept in the credential store
// (credential_store.h, key cloudSyncTokenKey), not in the company settings.
// readCloudSyncCredentials takes the settings' "sync" object and the stored
// token; a token still found in the settings object is read only when none
// is stored.

#include <QDateTime>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "bridge/generated/records.h"

namespace tovra::app::native {

class NativeWorkspace;

struct SyncFlush {
  int64_t uploaded = 0;
  int64_t remaining = 0;
  std::optional<std::string> error;
};

struct SyncPull {};

enum class SyncTablePhase { waiting, downloading, complete, failed };

struct SyncTableProgress {
  std::string table;
  SyncTablePhase phase = SyncTablePhase::waiting;
  int64_t rows = 0;
};

struct SyncStatus {
  bool configured = false;
  int64_t pending = 0;
  bool uploading = false;
  std::optional<std::string> lastUploadAt;
  std::optional<std::string> uploadError;
  int64_t failedPolls = 0;
  bool pollsRefused = false;
  std::optional<std::string> lastPollFailure;
  std::optional<std::string> lastPullAt;
  bool downloading = false;
  std::vector<SyncTableProgress> tables;
  double downloadProgress = 0;
  std::optional<std::string> lastError;
};

struct CloudTableSummary {
  std::string table;
  int64_t rows = 0;
};

struct CloudSummary {
  std::vector<CloudTableSummary> tables;
  std::optional<QDateTime> lastUpdatedAt;
  int64_t records = 0;
  bool mergeSafe = false;
  std::vector<CloudTableSummary> populatedTables;
};

// The cloud's copy of one record.
struct CloudConflictRecord {
  std::string table;
  std::string recordId;
  std::optional<QDateTime> updatedAt;
  std::optional<int64_t> version;
  bool deleted = false;
  std::optional<std::string> label;
};

struct CloudSyncCredentials {
  std::string token;
  std::string uploadEndpoint;
  std::string shapeBaseUrl;
  std::string statusEndpoint;
  std::optional<std::string> summaryEndpoint;
  std::optional<std::string> pullEndpoint;
};

// Whole seconds of a deadline: the duration's microseconds / 1,000,000, at
// least 1. A duration of zero or less throws std::invalid_argument.
int64_t syncDeadlineSeconds(std::chrono::microseconds duration);

// An ISO-8601 time in UTC; absent when the text is absent or does not parse.
std::optional<QDateTime> parseUtcTime(const std::optional<std::string>& text);

// Conversions of the native answers.
SyncStatus syncStatusFrom(const bridge::SyncStatusView& view);
CloudSummary cloudSummaryFrom(const bridge::CloudSummaryView& view);
CloudConflictRecord cloudConflictRecordFrom(const bridge::CloudConflictRecordView& view);

// The sync credentials of the settings' "sync" value, with the token from
// the credential store when one is stored; absent when they are incomplete.
std::optional<CloudSyncCredentials> readCloudSyncCredentials(const nlohmann::json& sync,
                                                             const std::optional<std::string>& storedToken = {});
// The "sync" value as it may be kept in the settings: without its token.
nlohmann::json syncSettingsWithoutToken(nlohmann::json sync);

class NativeSync {
 public:
  explicit NativeSync(NativeWorkspace& workspace) : workspace_(&workspace) {}

  static inline constexpr std::chrono::seconds kHardSyncDeadline{300};
  static inline constexpr std::chrono::seconds kPullDeadline{120};
  static inline constexpr std::chrono::seconds kQueueRecoveryDeadline{45};
  static inline constexpr std::chrono::seconds kFlushDeadline{30};
  static inline constexpr std::chrono::seconds kRefreshPullDeadline{15};

  QCoro::Task<void> configure(bridge::CloudSyncSetup setup);
  QCoro::Task<void> hardSync();
  QCoro::Task<SyncFlush> flush();
  QCoro::Task<SyncPull> pull();
  QCoro::Task<void> wake();
  QCoro::Task<std::optional<std::string>> refreshPullEndpoint();
  QCoro::Task<SyncStatus> status();
  QCoro::Task<CloudSummary> fetchSummary();
  QCoro::Task<std::vector<CloudConflictRecord>> fetchConflicts(std::vector<bridge::CloudRecordRefView> records);
  QCoro::Task<nlohmann::json> inspectQueueRecovery(std::string reviewerId);
  QCoro::Task<nlohmann::json> commandDiagnostics(std::string userId, std::optional<int64_t> beforeSequence);
  QCoro::Task<int64_t> undeliverableCount();
  QCoro::Task<int64_t> purgeUndeliverable();
  QCoro::Task<bool> forget();

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
