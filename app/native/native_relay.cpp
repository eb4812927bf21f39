#include "app/native/native_relay.h"

#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

QCoro::Task<bridge::RelayStatusView> NativeRelay::start(std::string relayBaseUrl) {
  co_return co_await relayStart(workspace_->handle(), relayBaseUrl);
}
QCoro::Task<bridge::RelayStatusView> NativeRelay::status() { co_return co_await relayStatus(workspace_->handle()); }
QCoro::Task<bool> NativeRelay::stop() { co_return co_await relayStop(workspace_->handle()); }
QCoro::Task<std::string> NativeRelay::config() { co_return co_await relayGetConfig(workspace_->handle()); }
QCoro::Task<bridge::RelayPutResult> NativeRelay::putSection(std::string section, std::string sectionJson,
                                                            std::optional<int64_t> expectedRevision) {
  co_return co_await relayPutConfigSection(workspace_->handle(), section, sectionJson, expectedRevision);
}
QCoro::Task<bridge::RelayPutResult> NativeRelay::resolveConflict(std::string section, bridge::RelayConflictKeep keep) {
  co_return co_await relayResolveConflict(workspace_->handle(), section, keep);
}
QCoro::Task<std::string> NativeRelay::previewSnapshot() { co_return co_await relayPreviewSnapshot(workspace_->handle()); }
QCoro::Task<bridge::RelayClaimResult> NativeRelay::claimPage(bool enabled, std::string mode, std::string slug,
                                                             bool takeOver) {
  co_return co_await relayClaimPage(workspace_->handle(), slug, mode, enabled, takeOver);
}
QCoro::Task<bridge::RelayLogo> NativeRelay::uploadLogo(std::vector<uint8_t> bytes) {
  co_return co_await relayUploadLogo(workspace_->handle(), bytes);
}
QCoro::Task<bridge::RelayPublishResult> NativeRelay::publishNow() {
  co_return co_await relayPublishNow(workspace_->handle());
}
QCoro::Task<void> NativeRelay::setAccessToken(std::string expiresAt, std::optional<std::string> pageJson,
                                              std::string token) {
  co_await relaySetAccessToken(workspace_->handle(), token, expiresAt, pageJson);
}

}  // namespace tovra::app::native
