#include "app/native/native_lan.h"

#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

std::optional<std::string> LanHubStatus::primaryLanUrl() const {
  if (lanUrls.empty()) return std::nullopt;
  return lanUrls.front();
}

LanHubStatus lanHubStatusFrom(const bridge::LanHubStatus& n) {
  return LanHubStatus{n.hosting, n.serving,      n.port,  n.host,       n.urls,
                     n.pairedCount, n.pairingCode, n.error, n.fingerprint};
}

LanDrain lanDrainFrom(const bridge::LanOutboxDrain& n) { return LanDrain{n.sent, n.refused}; }

LanBootstrap lanBootstrapFrom(const bridge::LanBootstrapReport& n) {
  return LanBootstrap{n.revision, n.replenishmentSupported, n.tillEventsSupported, n.activityEventsSupported};
}

std::vector<std::string> inactiveUsersFrom(const nlohmann::json& answer) {
  const nlohmann::json* inactive = nullptr;
  if (answer.is_object()) {
    auto result = answer.find("result");
    if (result != answer.end() && result->is_object()) {
      auto it = result->find("inactive");
      if (it != result->end()) inactive = &*it;
    }
  }
  if (inactive == nullptr || !inactive->is_array()) throw DecodingError("The hub did not say who is switched off.");
  std::vector<std::string> ids;
  for (const auto& v : *inactive) {
    if (v.is_string()) ids.push_back(v.get<std::string>());
  }
  return ids;
}

QCoro::Task<LanConnection> NativeLanClient::pair(std::string hubAddress, std::string deviceLabel,
                                                 std::string pairingCode, std::optional<std::string> deviceId) {
  std::string text = co_await pairWithHub(hubAddress, pairingCode, deviceLabel, deviceId);
  decodeJsonObject(text, "pair_with_hub");
  co_return LanConnection::fromText(std::move(text));
}

QCoro::Task<nlohmann::json> NativeLanClient::signIn(LanConnection connection, std::optional<std::string> email,
                                                    std::optional<std::string> password,
                                                    std::optional<std::string> pin,
                                                    std::optional<std::string> userId) {
  std::string text = co_await signInToHub(connection.text, email, userId, password, pin);
  co_return decodeJsonObject(text, "sign_in_to_hub");
}

QCoro::Task<void> NativeLanClient::signOut(LanConnection connection) { co_await signOutOfHub(connection.text); }

QCoro::Task<nlohmann::json> NativeLanClient::send(LanConnection connection, std::string command,
                                                  std::string requestId, nlohmann::json payload) {
  std::string text = co_await sendHubCommand(connection.text, requestId, command, payload.dump());
  co_return decodeJsonObject(text, "send_hub_command");
}

QCoro::Task<std::vector<std::string>> NativeLanClient::inactiveUsers(LanConnection connection,
                                                                     std::vector<std::string> userIds) {
  nlohmann::json payload = {{"userIds", userIds}};
  nlohmann::json answer =
      co_await send(std::move(connection), "local.auth.activeUsers", timeBasedId("active-users-"), payload);
  co_return inactiveUsersFrom(answer);
}

QCoro::Task<nlohmann::json> NativeLanClient::command(std::string name, std::string requestId,
                                                     nlohmann::json payload) {
  co_return co_await send(connection_, std::move(name), std::move(requestId), std::move(payload));
}

QCoro::Task<LanDrain> NativeLanClient::drainOutbox() {
  bridge::LanOutboxDrain report = co_await drainHubOutbox(workspace_->handle(), connection_.text);
  co_return lanDrainFrom(report);
}

QCoro::Task<LanBootstrap> NativeLanClient::bootstrap() {
  bridge::LanBootstrapReport report = co_await bootstrapFromHub(workspace_->handle(), connection_.text);
  co_return lanBootstrapFrom(report);
}

QCoro::Task<std::optional<int64_t>> NativeLanClient::hubSchemaVersion() {
  co_return co_await lanHubSchemaVersion(workspace_->handle(), connection_.text);
}

QCoro::Task<LanHubStatus> NativeLanHub::status() {
  bridge::LanHubStatus native = co_await lanHubStatus(workspace_->handle());
  co_return lanHubStatusFrom(native);
}

QCoro::Task<std::vector<bridge::LanPairedClient>> NativeLanHub::pairedClients() {
  co_return co_await lanPairedClients(workspace_->handle());
}

QCoro::Task<void> NativeLanHub::tellCustomerDisplay(std::optional<nlohmann::json> state) {
  std::optional<std::string> text;
  if (state) text = state->dump();
  co_await setHubDisplay(workspace_->handle(), text);
}

}  // namespace tovra::app::native
