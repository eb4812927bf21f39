#pragma once
// The app-side face of the LAN hub. NativeLanClient is a joined device's side
// (pairing, hub sign-in, hub commands, outbox drain, cache bootstrap);
// NativeLanHub is the hosting device's side (status, paired devices, the
// customer display). Each operation makes one bridge call and converts the
// answer; the decisions lie with the hub.
//
// The connection text that pairing returns carries the device's hub access
// token: keep it in the credential store (credential_store.h,
// lanConnectionKey), never in a plain file, and never log it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/native/records/lan_connection.h"
#include "bridge/generated/records.h"

namespace tovra::app::native {

class NativeWorkspace;

struct LanDrain {
  int64_t sent = 0;
  std::vector<bridge::LanRefusedWrite> refused;
};

struct LanBootstrap {
  std::optional<std::string> revision;
  bool replenishment = false;
  bool tillEvents = false;
  bool activityEvents = false;
};

struct LanHubStatus {
  bool running = false;
  bool answering = false;
  std::optional<uint16_t> port;
  std::string host;
  std::vector<std::string> lanUrls;
  int64_t pairedClientCount = 0;
  std::optional<std::string> pairingCode;
  std::optional<std::string> error;
  std::optional<std::string> fingerprint;

  // The preferred address, or none when there is none.
  std::optional<std::string> primaryLanUrl() const;
};

LanHubStatus lanHubStatusFrom(const bridge::LanHubStatus& native);
LanDrain lanDrainFrom(const bridge::LanOutboxDrain& native);
LanBootstrap lanBootstrapFrom(const bridge::LanBootstrapReport& native);

// The ids the hub reports as switched off in its answer to
// "local.auth.activeUsers"; throws DecodingError "The hub did not say who is
// switched off." when the answer lacks the list.
std::vector<std::string> inactiveUsersFrom(const nlohmann::json& answer);

class NativeLanClient {
 public:
  NativeLanClient(NativeWorkspace& workspace, LanConnection connection)
      : workspace_(&workspace), connection_(std::move(connection)) {}

  const LanConnection& connection() const { return connection_; }

  // hubAddress is already normalised by the caller.
  static QCoro::Task<LanConnection> pair(std::string hubAddress, std::string deviceLabel, std::string pairingCode,
                                         std::optional<std::string> deviceId);
  static QCoro::Task<nlohmann::json> signIn(LanConnection connection, std::optional<std::string> email,
                                            std::optional<std::string> password, std::optional<std::string> pin,
                                            std::optional<std::string> userId);
  static QCoro::Task<void> signOut(LanConnection connection);
  static QCoro::Task<nlohmann::json> send(LanConnection connection, std::string command, std::string requestId,
                                          nlohmann::json payload = nlohmann::json::object());
  static QCoro::Task<std::vector<std::string>> inactiveUsers(LanConnection connection,
                                                             std::vector<std::string> userIds);

  QCoro::Task<nlohmann::json> command(std::string name, std::string requestId,
                                      nlohmann::json payload = nlohmann::json::object());
  QCoro::Task<LanDrain> drainOutbox();
  QCoro::Task<LanBootstrap> bootstrap();
  QCoro::Task<std::optional<int64_t>> hubSchemaVersion();

 private:
  NativeWorkspace* workspace_;
  LanConnection connection_;
};

class NativeLanHub {
 public:
  explicit NativeLanHub(NativeWorkspace& workspace) : workspace_(&workspace) {}

  QCoro::Task<LanHubStatus> status();
  QCoro::Task<std::vector<bridge::LanPairedClient>> pairedClients();
  // An absent state clears the display.
  QCoro::Task<void> tellCustomerDisplay(std::optional<nlohmann::json> state);

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
