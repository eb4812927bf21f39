#include "app/features/cloud/sync_providers.h"

#include <QUrl>

#include "app/shell/providers_records.h"

namespace tovra::app::features::cloud {

namespace {

std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::string trimmed(const std::string& text) {
  return QString::fromStdString(text).trimmed().toStdString();
}

// A relative status endpoint resolved against the server (or upload) address.
std::string absoluteStatusEndpoint(const std::string& status, const std::optional<std::string>& serverBaseUrl,
                                   const std::string& uploadEndpoint) {
  if (trimmed(status).empty()) return status;
  const QUrl statusUrl(QString::fromStdString(status), QUrl::StrictMode);
  if (!statusUrl.isValid() || !statusUrl.scheme().isEmpty()) return status;
  QUrl base;
  if (serverBaseUrl) base = QUrl(QString::fromStdString(*serverBaseUrl), QUrl::StrictMode);
  if (!base.isValid() || base.authority().isEmpty()) base = QUrl(QString::fromStdString(uploadEndpoint));
  if (!base.isValid() || base.authority().isEmpty()) return status;
  return base.resolved(statusUrl).toString().toStdString();
}

}  // namespace

std::optional<bridge::CloudSyncSetup> cloudSyncSetupFromPayload(const std::optional<std::string>& payload) {
  if (!payload) return std::nullopt;
  const auto doc = nlohmann::json::parse(*payload, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto sync = doc.find("sync");
  if (sync == doc.end() || !sync->is_object()) return std::nullopt;
  const auto tokenType = textAt(*sync, "tokenType");
  const auto token = textAt(*sync, "token");
  const auto upload = textAt(*sync, "uploadEndpoint");
  const auto shape = textAt(*sync, "shapeBaseUrl");
  if (tokenType != "Bearer" || !token || trimmed(*token).empty() || !upload || !shape) return std::nullopt;
  bridge::CloudSyncSetup setup;
  setup.token = *token;
  setup.uploadEndpoint = *upload;
  setup.shapeBaseUrl = *shape;
  setup.statusEndpoint = absoluteStatusEndpoint(textAt(*sync, "statusEndpoint").value_or("/api/sync/status"),
                                                textAt(doc, "serverBaseUrl"), *upload);
  setup.summaryEndpoint = textAt(*sync, "summaryEndpoint");
  if (auto pull = textAt(*sync, "pullEndpoint"); pull && !trimmed(*pull).empty()) setup.pullEndpoint = trimmed(*pull);
  return setup;
}

shell::Provider<std::optional<bridge::CloudSyncSetup>> syncCredentialsProvider(
    "syncCredentialsProvider", [](shell::Ref& ref) -> std::optional<bridge::CloudSyncSetup> {
      const auto* settings = ref.watch(shell::settingsProvider).valueOrNull();
      if (settings == nullptr || !settings->has_value()) return std::nullopt;
      return cloudSyncSetupFromPayload((*settings)->payload);
    });

shell::Override cloudSyncSetUpBinding() {
  return shell::overrideWith(shell::cloudSyncSetUpProvider,
                             std::function<bool(shell::Ref&)>([](shell::Ref& ref) {
                               return ref.watch(syncCredentialsProvider).has_value();
                             }));
}

}  // namespace tovra::app::features::cloud
