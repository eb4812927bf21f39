#pragma once
// New online orders as the back office hears of them: the latest alert, the
// order ids of tapped system notifications, the order that the online orders
// page focuses next, and the in-app notice and window raise that act on them.
// Until the online order rows and system notifications are built here no
// alert is given and no tap arrives.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/shell/providers_core.h"
#include "app/ui/l10n/localizations.h"

class QWidget;

namespace tovra::app::features::online_orders {

// One scan's new orders: the first new order and how many are new. The
// sequence is 1 for the first alert of the app's run, then 1 more each time.
struct OnlineOrderAlert {
  QString orderId;
  QString number;
  QString customer;
  int count = 1;
  std::int64_t sequence = 0;
  friend bool operator==(const OnlineOrderAlert&, const OnlineOrderAlert&) = default;
};

// Gives the latest alert, or none before the first one.
class OnlineOrderAlerts : public shell::Notifier<std::optional<OnlineOrderAlert>> {
 public:
  std::optional<OnlineOrderAlert> build(shell::Ref& ref) override;
};
extern shell::NotifierProvider<OnlineOrderAlerts, std::optional<OnlineOrderAlert>> onlineOrderAlertProvider;

// The ids of online orders whose system notification was tapped.
extern shell::StreamProvider<QString> onlineOrderTapsProvider;

// The online order the online orders page selects next; the page clears it.
class OnlineOrderFocus : public shell::Notifier<std::optional<QString>> {
 public:
  std::optional<QString> build(shell::Ref& ref) override;
  void set(std::optional<QString> orderId);
};
extern shell::NotifierProvider<OnlineOrderFocus, std::optional<QString>> onlineOrderFocusProvider;

// The notice's text and its second line, if any.
struct OnlineOrderNoticeText {
  QString text;
  std::optional<QString> secondLine;
};
OnlineOrderNoticeText onlineOrderNoticeText(const OnlineOrderAlert& alert,
                                            const ui::TovraLocalizations& catalogue);

// Floats the notice of an alert at the bottom of the context's window (objectName
// "onlineOrder.notice", in place of a notice shown now) for `milliseconds`.
// Its "Open" action hides it, focuses the first new order and opens the page
// online-orders through `openPage`. Answers the notice; none without a context.
QWidget* showOnlineOrderNotice(QWidget* context, shell::ProviderContainer& container,
                               const OnlineOrderAlert& alert,
                               std::function<void(const QString& pageId)> openPage, int milliseconds = 4000);

// Restores the app's main window when minimised, shows it and gives it the
// focus: the context's window, else the process's main window (or the first
// one made, when none exists yet). Failures are ignored.
void bringAppToFront(QWidget* context = nullptr);

}  // namespace tovra::app::features::online_orders
