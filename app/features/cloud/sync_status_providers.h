#pragma once
// The cloud sync state the back office watches. Until this device's sync
// engine is built here, the engine is absent (no driver), the status is
// unknown (the shell then takes the empty status), no cloud handshake is
// asked for and the cloud session is not revoked; a hard sync fails with
// "This workspace is not connected to Tovra Cloud.".

#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/native/native_sync.h"
#include "app/shell/providers_core.h"

namespace tovra::app::features::cloud {

// The workspace's sync driver. Absent while the workspace is not connected
// to Tovra Cloud.
class SyncDriver {
 public:
  virtual ~SyncDriver() = default;
};

// A hard sync that could not run or finish, with a sentence for the user.
class HardSyncException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CloudHandshakeState { notRequired, required };

// The sync driver or none; watched by the shell to keep the engine running.
extern shell::Provider<std::shared_ptr<SyncDriver>> syncEngineProvider;
// The sync status; loading until the first status is known.
extern shell::StreamProvider<native::SyncStatus> syncStatusProvider;
extern shell::Provider<CloudHandshakeState> cloudHandshakeProvider;
extern shell::Provider<bool> cloudSessionRevokedProvider;
// Runs the hard sync of the workspace; fails with HardSyncException (its own
// sentence) or another error.
extern shell::Provider<std::function<QCoro::Task<void>()>> hardSyncWorkspaceProvider;
// The number of queued changes the cloud will never accept: 0 once in a
// demo, else read from the open store at once and after every commit.
extern shell::StreamProvider<std::int64_t> undeliverableChangeCountProvider;

// The last sync time from a status: its last upload time when set, else the
// time it last heard from the server, as local time; none when neither is
// set or the text is no date and time.
std::optional<QDateTime> lastSyncTime(const native::SyncStatus& status);

}  // namespace tovra::app::features::cloud
