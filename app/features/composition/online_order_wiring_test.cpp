// The online-order listeners and kept-alive services as the composition wires
// them into the back-office shell: they run while a shell shows and end with
// it. (One root view per program.)
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include "app/features/composition/tests/root_fixture.h"
#include "app/features/online_orders/online_order_alerts.h"
#include "app/features/printing/print_boot.h"
#include "app/shell/app_shell.h"
#include "app/shell/router.h"
#include "app/shell/tabs.h"
#include "testing/temp_dir.h"

namespace tovra::app::features::composition {
namespace {

using namespace shell;
using online_orders::OnlineOrderAlert;
using online_orders::OnlineOrderAlerts;

class HandAlerts : public OnlineOrderAlerts {
 public:
  std::optional<OnlineOrderAlert> build(Ref&) override { return std::nullopt; }
  void push(OnlineOrderAlert next) { setState(std::move(next)); }
};

TEST(OnlineOrderWiring, TheShellListensWhileItShows) {
  tovra::testing::TempDir folder;
  const QString root = QString::fromStdString(folder.path().string());
  writeDevicePrefs(root, R"({"entryChoice":"pos"})");

  auto alerts = std::make_shared<HandAlerts>();
  auto taps = std::make_shared<std::optional<StreamSink<QString>>>();
  auto printBoots = std::make_shared<int>(0);
  RootFixture app(
      root, {overrideWith(online_orders::onlineOrderAlertProvider,
                          std::function<std::shared_ptr<OnlineOrderAlerts>()>([alerts] { return alerts; })),
             overrideWith(online_orders::onlineOrderTapsProvider,
                          std::function<QCoro::Task<void>(Ref&, StreamSink<QString>)>(
                              [taps](Ref&, StreamSink<QString> sink) -> QCoro::Task<void> {
                                *taps = sink;
                                co_return;
                              })),
             overrideWith(printing::printBootProvider, std::function<bool(Ref&)>([printBoots](Ref&) {
                            ++*printBoots;
                            return true;
                          }))});
  ASSERT_NE(app.shown<AppShell>("app-shell"), nullptr);
  EXPECT_EQ(*printBoots, 1) << "the print boot starts with the back office";

  alerts->push(OnlineOrderAlert{"o-1", "W-1", "Amina", 1, 1});
  auto* notice = app.shown("onlineOrder.notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->findChild<QLabel*>("onlineOrder.notice.text")->text(), "New online order W-1");
  notice->close();

  app.window.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.window.isMinimized(); }));
  ASSERT_TRUE(taps->has_value());
  (*taps)->add("o-3");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app.window.isMinimized(); }));
  EXPECT_EQ(app.container.read(online_orders::onlineOrderFocusProvider), std::optional<QString>("o-3"));
  // Opened as any page is: as a tab, behind the page gate.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return app.container.read(tabsProvider)->state().activePageId == QStringLiteral("online-orders");
  }));

  // Leaving the back office ends the listeners.
  auto* router = app.window.findChild<Router*>();
  ASSERT_NE(router, nullptr);
  router->go("/no-such-place");  // not found: shown without a shell
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.window.findChild<AppShell*>() == nullptr; }));
  alerts->push(OnlineOrderAlert{"o-2", "W-2", "Baraka", 1, 2});
  (*taps)->add("o-4");
  QTest::qWait(50);
  EXPECT_EQ(app.window.findChild<QWidget*>("onlineOrder.notice"), nullptr);
  EXPECT_EQ(app.container.read(online_orders::onlineOrderFocusProvider), std::optional<QString>("o-3"));
}

}  // namespace
}  // namespace tovra::app::features::composition
