#pragma once
// The till's LAN outbox: the writes of a till joined to a hub, waiting to be
// sent to it. Until LAN joining builds the outbox here there is none; the
// shell keeps this provider watched so that the outbox runs behind the back
// office once it exists.
#include <memory>

#include "app/shell/providers_core.h"

namespace tovra::app::features::lan {

// Sends this till's held writes to the hub.
class LanOutbox {
 public:
  virtual ~LanOutbox() = default;
};

// The started outbox of a LAN client, or null (always null for now: this
// device does not send writes to a hub yet).
extern shell::FutureProvider<std::shared_ptr<LanOutbox>> lanOutboxProvider;

}  // namespace tovra::app::features::lan
