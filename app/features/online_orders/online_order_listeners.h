#pragma once
// The back-office shell's reactions to online orders: a new alert shows its
// notice; a tapped order notification brings the window forward, focuses the
// order and opens the online orders page.
#include <QString>
#include <functional>

#include "app/features/online_orders/online_order_alerts.h"
#include "app/shell/providers_core.h"

namespace tovra::app::features::online_orders {

// What the listeners do with what they hear; the shell fills them.
struct OnlineOrderShellActions {
  std::function<void(const OnlineOrderAlert& alert)> showNotice;  // showOnlineOrderNotice
  std::function<void()> bringToFront;                             // bringAppToFront
  std::function<void(const QString& pageId)> openPage;            // the shell's page opening
};

// Listens until the answer goes. An alert whose sequence differs from the
// previous value's shows its notice once; the alert current when listening
// starts counts as the previous one and is not shown. Each change of the
// taps provider acts on its id, or on its last id while it reloads or after
// an error.
shell::Subscription listenOnlineOrders(shell::ProviderContainer& container, OnlineOrderShellActions actions);

}  // namespace tovra::app::features::online_orders
