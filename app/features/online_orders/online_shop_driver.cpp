#include "app/features/online_orders/online_shop_driver.h"

#include "app/shell/lan_connection_providers.h"

namespace tovra::app::features::online_orders {

OnlineShopDriverStatus OnlineShopDriver::build(shell::Ref& ref) {
  OnlineShopDriverStatus status;
  // The online shop of a till runs on its main machine.
  status.phase =
      ref.watch(shell::isLanClientProvider) ? OnlineShopDriverPhase::till : OnlineShopDriverPhase::pageOff;
  return status;
}

shell::NotifierProvider<OnlineShopDriver, OnlineShopDriverStatus> onlineShopDriverProvider(
    "onlineShopDriverProvider");

}  // namespace tovra::app::features::online_orders
