#pragma once
// The connection banner: offline on a till joined to a hub, offline or a
// failing sync on a device with cloud sync; no banner otherwise.

#include <optional>
#include <string>

namespace tovra::app::domain {

struct ConnectionBannerInput {
  bool lanClient = false;            // joined to a hub
  bool cloudSyncConfigured = false;  // cloud sync credentials exist
  bool online = true;                // true until the network state has been read
  std::string runtimeMode;           // "client", "server" or "unconfigured"
  std::string syncError;             // the last sync error, or empty
  std::string syncMode;              // "online", "syncing" or "error"
};

struct ConnectionBanner {
  std::string message;
  std::string reason;  // "network" or "sync"
  bool operator==(const ConnectionBanner&) const = default;
};

std::optional<ConnectionBanner> resolveConnectionBanner(const ConnectionBannerInput& input);

}  // namespace tovra::app::domain
