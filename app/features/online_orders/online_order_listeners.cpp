#include "app/features/online_orders/online_order_listeners.h"

#include <memory>
#include <optional>
#include <utility>

namespace tovra::app::features::online_orders {

shell::Subscription listenOnlineOrders(shell::ProviderContainer& container, OnlineOrderShellActions actions) {
  auto shared = std::make_shared<OnlineOrderShellActions>(std::move(actions));

  auto previous = std::make_shared<std::optional<OnlineOrderAlert>>(container.read(onlineOrderAlertProvider));
  auto alerts = std::make_shared<shell::Subscription>(container.listen(
      onlineOrderAlertProvider, [shared, previous](const std::optional<OnlineOrderAlert>& next) {
        const bool fresh = next && (!*previous || (*previous)->sequence != next->sequence);
        *previous = next;
        if (fresh && shared->showNotice) shared->showNotice(*next);
      }));

  auto lastTap = std::make_shared<std::optional<QString>>();
  if (const QString* id = container.read(onlineOrderTapsProvider).valueOrNull()) *lastTap = *id;
  std::weak_ptr<bool> alive = container.aliveFlag();
  auto taps = std::make_shared<shell::Subscription>(container.listen(
      onlineOrderTapsProvider, [shared, lastTap, alive, &container](const shell::AsyncValue<QString>& next) {
        if (const QString* id = next.valueOrNull()) *lastTap = *id;
        if (!*lastTap) return;
        const QString orderId = **lastTap;
        if (shared->bringToFront) {
          try {
            shared->bringToFront();
          } catch (...) {
            // The order opens all the same.
          }
        }
        if (auto a = alive.lock(); !a || !*a) return;
        container.notifier(onlineOrderFocusProvider)->set(orderId);
        if (shared->openPage) shared->openPage(QStringLiteral("online-orders"));
      }));

  return shell::Subscription([alerts, taps] {
    alerts->close();
    taps->close();
  });
}

}  // namespace tovra::app::features::online_orders
