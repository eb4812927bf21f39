// The shell's online-order listeners over a test container: which alerts show
// a notice, what a tapped notification does, and that nothing happens once
// the listeners are gone. The notice itself: its texts and its Open action.
#include "app/features/online_orders/online_order_listeners.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/online_orders/online_order_alerts.h"

namespace tovra::app::features::online_orders {
namespace {

using shell::ProviderContainer;
using shell::StreamSink;

// Alerts a test publishes by hand.
class HandAlerts : public OnlineOrderAlerts {
 public:
  explicit HandAlerts(std::optional<OnlineOrderAlert> first) : first_(std::move(first)) {}
  std::optional<OnlineOrderAlert> build(shell::Ref&) override { return first_; }
  void push(std::optional<OnlineOrderAlert> next) { setState(std::move(next)); }

 private:
  std::optional<OnlineOrderAlert> first_;
};

OnlineOrderAlert alert(std::int64_t sequence, int count = 1) {
  return OnlineOrderAlert{"order-" + QString::number(sequence), "W-10" + QString::number(sequence), "Amina",
                          count, sequence};
}

struct Heard {
  std::vector<std::int64_t> notices;  // sequences
  std::vector<QString> steps;         // "front", "open:<page>" in order
};

OnlineOrderShellActions recordInto(Heard& heard) {
  OnlineOrderShellActions actions;
  actions.showNotice = [&heard](const OnlineOrderAlert& a) { heard.notices.push_back(a.sequence); };
  actions.bringToFront = [&heard] { heard.steps.push_back("front"); };
  actions.openPage = [&heard](const QString& pageId) { heard.steps.push_back("open:" + pageId); };
  return actions;
}

TEST(OnlineOrderListeners, ShowOneNoticePerNewSequence) {
  auto alerts = std::make_shared<HandAlerts>(alert(1));
  ProviderContainer container({shell::overrideWith(
      onlineOrderAlertProvider,
      std::function<std::shared_ptr<OnlineOrderAlerts>()>([alerts] { return alerts; }))});
  Heard heard;
  shell::Subscription listening = listenOnlineOrders(container, recordInto(heard));
  EXPECT_TRUE(heard.notices.empty()) << "the alert already there when the shell starts is not shown again";

  alerts->push(alert(1, 2));  // same sequence, other content
  alerts->push(alert(2));
  alerts->push(alert(2));
  alerts->push(std::nullopt);
  alerts->push(alert(2));  // after none, any alert is new
  alerts->push(alert(3, 4));
  EXPECT_EQ(heard.notices, (std::vector<std::int64_t>{2, 2, 3}));

  listening.close();
  alerts->push(alert(4));
  EXPECT_EQ(heard.notices.size(), 3u) << "no notice once the listeners are gone";
}

TEST(OnlineOrderListeners, ATapRaisesTheWindowFocusesTheOrderAndOpensThePage) {
  auto sink = std::make_shared<std::optional<StreamSink<QString>>>();
  ProviderContainer container({shell::overrideWith(
      onlineOrderTapsProvider, std::function<QCoro::Task<void>(shell::Ref&, StreamSink<QString>)>(
                                   [sink](shell::Ref&, StreamSink<QString> s) -> QCoro::Task<void> {
                                     *sink = s;
                                     co_return;
                                   }))});
  Heard heard;
  shell::Subscription listening = listenOnlineOrders(container, recordInto(heard));
  ASSERT_TRUE(sink->has_value());

  // An error before any tap carries no order: nothing moves.
  (*sink)->addError(std::make_exception_ptr(std::runtime_error("notifications went away")));
  EXPECT_TRUE(heard.steps.empty());

  (*sink)->add("order-7");
  EXPECT_EQ(heard.steps, (std::vector<QString>{"front", "open:online-orders"}));
  EXPECT_EQ(container.read(onlineOrderFocusProvider), std::optional<QString>("order-7"));

  // After an error the last tapped order is the one acted on.
  container.notifier(onlineOrderFocusProvider)->set(std::nullopt);  // the page took it
  (*sink)->addError(std::make_exception_ptr(std::runtime_error("lost")));
  EXPECT_EQ(heard.steps.size(), 4u);
  EXPECT_EQ(container.read(onlineOrderFocusProvider), std::optional<QString>("order-7"));

  // A window that cannot be raised still gets its order opened.
  OnlineOrderShellActions failing = recordInto(heard);
  failing.bringToFront = [] { throw std::runtime_error("no window manager"); };
  listening = listenOnlineOrders(container, std::move(failing));
  heard.steps.clear();
  (*sink)->add("order-8");
  EXPECT_EQ(heard.steps, (std::vector<QString>{"open:online-orders"}));
  EXPECT_EQ(container.read(onlineOrderFocusProvider), std::optional<QString>("order-8"));

  listening.close();
  (*sink)->add("order-9");
  EXPECT_EQ(container.read(onlineOrderFocusProvider), std::optional<QString>("order-8"));
  EXPECT_EQ(heard.steps.size(), 1u);
}

TEST(OnlineOrderNotice, TextsAndTheOpenAction) {
  ProviderContainer container;
  QWidget window;
  window.resize(800, 600);
  window.show();
  std::vector<QString> opened;
  const auto openPage = [&opened](const QString& pageId) { opened.push_back(pageId); };

  QPointer<QWidget> many = showOnlineOrderNotice(&window, container, alert(5, 3), openPage);
  ASSERT_TRUE(many);
  EXPECT_EQ(many->findChild<QLabel*>("onlineOrder.notice.text")->text(), "3 new online orders");
  EXPECT_EQ(many->findChild<QLabel*>("onlineOrder.notice.secondLine"), nullptr);

  // The next notice takes the place of the one shown.
  QPointer<QWidget> one = showOnlineOrderNotice(&window, container, alert(6), openPage);
  ASSERT_TRUE(one);
  EXPECT_TRUE(QTest::qWaitFor([&] { return many.isNull(); }));
  EXPECT_EQ(one->findChild<QLabel*>("onlineOrder.notice.text")->text(), "New online order W-106");
  EXPECT_EQ(one->findChild<QLabel*>("onlineOrder.notice.secondLine")->text(), "Amina");
  EXPECT_LE(one->geometry().right(), window.width());

  QTest::mouseClick(one->findChild<QPushButton*>("onlineOrder.notice.open"), Qt::LeftButton);
  EXPECT_EQ(container.read(onlineOrderFocusProvider), std::optional<QString>("order-6"));
  EXPECT_EQ(opened, (std::vector<QString>{"online-orders"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return one.isNull(); }));

  EXPECT_EQ(showOnlineOrderNotice(nullptr, container, alert(7), openPage), nullptr);
}

}  // namespace
}  // namespace tovra::app::features::online_orders
