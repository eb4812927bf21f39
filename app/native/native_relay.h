#pragma once
// NativeRelay: the online order page relay of one workspace. One bridge call
// per operation; the native result records are returned unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "bridge/generated/records.h"

namespace tovra::app::native {

class NativeWorkspace;

class NativeRelay {
 public:
  explicit NativeRelay(NativeWorkspace& workspace) : workspace_(&workspace) {}

  QCoro::Task<bridge::RelayStatusView> start(std::string relayBaseUrl);
  QCoro::Task<bridge::RelayStatusView> status();
  QCoro::Task<bool> stop();
  QCoro::Task<std::string> config();
  QCoro::Task<bridge::RelayPutResult> putSection(std::string section, std::string sectionJson,
                                                 std::optional<int64_t> expectedRevision);
  QCoro::Task<bridge::RelayPutResult> resolveConflict(std::string section, bridge::RelayConflictKeep keep);
  QCoro::Task<std::string> previewSnapshot();
  QCoro::Task<bridge::RelayClaimResult> claimPage(bool enabled, std::string mode, std::string slug, bool takeOver);
  QCoro::Task<bridge::RelayLogo> uploadLogo(std::vector<uint8_t> bytes);
  QCoro::Task<bridge::RelayPublishResult> publishNow();
  // The token is a secret: it goes to the native relay only, never to a log.
  QCoro::Task<void> setAccessToken(std::string expiresAt, std::optional<std::string> pageJson, std::string token);

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
