#pragma once
// The online shop driver runs the online shop's hub on the main machine. Until
// the online shop hub is built here the driver starts nothing: a till of
// another machine's hub is `till`, any other device waits for the hub
// (`pageOff`). The shell keeps it watched so that the driver runs behind the
// back office once it exists.
#include <QString>
#include <optional>

#include "app/shell/providers_core.h"

namespace tovra::app::features::online_orders {

// Why the online shop runs here or not.
enum class OnlineShopDriverPhase { till, signedOut, pageOff, noServer, running };

struct OnlineShopDriverStatus {
  OnlineShopDriverPhase phase = OnlineShopDriverPhase::pageOff;
  // The code of the last failed relay session mint while running.
  std::optional<QString> failure;
  friend bool operator==(const OnlineShopDriverStatus&, const OnlineShopDriverStatus&) = default;
};

class OnlineShopDriver : public shell::Notifier<OnlineShopDriverStatus> {
 public:
  OnlineShopDriverStatus build(shell::Ref& ref) override;
};
extern shell::NotifierProvider<OnlineShopDriver, OnlineShopDriverStatus> onlineShopDriverProvider;

}  // namespace tovra::app::features::online_orders
