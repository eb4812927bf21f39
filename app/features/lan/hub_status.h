#pragma once
// The LAN hub as a till joined to it sees it. Until the hub client is built
// here nothing probes the network: a device that is not joined is
// `notJoined`, a joined one stays `checking`; no write is held back or
// refused.

#include <QString>
#include <optional>

#include "app/native/records/lan_connection.h"
#include "app/shell/chrome_actions.h"
#include "app/shell/providers_core.h"

namespace tovra::app::features::lan {

using shell::HubState;

class HubStatusNotifier : public shell::Notifier<HubState> {
 public:
  HubState build(shell::Ref& ref) override;
  // Checks the hub again.
  void retry();
};
extern shell::NotifierProvider<HubStatusNotifier, HubState> hubStatusProvider;

// This till's writes that the hub holds back (waiting for the main device to
// update) or refused.
struct RefusedWritesSummary {
  int held = 0;
  int refused = 0;
  friend bool operator==(const RefusedWritesSummary&, const RefusedWritesSummary&) = default;
};
extern shell::Provider<RefusedWritesSummary> refusedWritesSummaryProvider;

// The host of the connection's base address; the address text itself when
// it has no host.
QString hubHost(const native::LanConnection& connection);

}  // namespace tovra::app::features::lan
