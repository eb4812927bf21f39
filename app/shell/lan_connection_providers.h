#pragma once
// This device's pairing with a LAN hub, as the shell reads it: the file
// lan-connection.json in the workspace root holds the pairing answer. A
// device with a readable connection file works as a till of that hub.
#include <QString>
#include <optional>

#include "app/native/records/lan_connection.h"
#include "app/shell/providers_core.h"

namespace tovra::app::shell {

inline constexpr const char* kLanConnectionFile = "lan-connection.json";

// The connection in <root>/lan-connection.json; none when the file is
// missing, cannot be read or does not hold a JSON object.
std::optional<native::LanConnection> readLanConnectionFile(const QString& root);

// This device's LAN connection, read from its file in the workspace root.
// Whoever writes or removes the file invalidates this provider.
extern FutureProvider<std::optional<native::LanConnection>> lanConnectionProvider;
// True exactly while lanConnectionProvider holds a connection.
extern Provider<bool> isLanClientProvider;

}  // namespace tovra::app::shell
