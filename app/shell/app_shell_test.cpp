#include "app/shell/app_shell.h"
#include "app/ui/tovra_message.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell/tab_leave_guard.h"
#include "app/ui/chrome_bar.h"
#include "app/ui/side_menu.h"
#include "app/ui/status_bar.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::shell {
namespace {

MenuGates owner() {
  MenuGates g;
  g.role = QStringLiteral("owner");
  g.roleCatalog = [](const QString&, const QString&) { return true; };
  return g;
}

const ui::TovraLocalizations& english() {
  static const auto c = ui::l10n(nullptr);
  return *c;
}

TabsState tabsWith(std::vector<const char*> ids, std::optional<QString> active) {
  TabsState s;
  for (const char* id : ids) s.openPages.push_back(*tovraPageById(id));
  s.activePageId = std::move(active);
  return s;
}

TEST(DeriveAppShell, TitlesModulesAndBack) {
  AppShellState state;
  state.gates = owner();
  // Home: no tab active.
  AppShellModel home = deriveAppShell("/app/home", state, {}, false, english());
  EXPECT_EQ(home.pageTitle, "Home");
  EXPECT_EQ(home.windowTitle, "Home — Tovra");
  EXPECT_EQ(home.currentModule, QStringLiteral("general"));
  // No company name known yet: none is shown, and none is made up.
  EXPECT_EQ(home.companyName, "");
  EXPECT_TRUE(home.sideMenuShown);
  EXPECT_FALSE(home.chromeBack);

  // Phone width, a detail page (not in any module menu): back action shown.
  const TabsState onRecord = tabsWith({"customer-list"}, QStringLiteral("customer-list"));
  AppShellModel detail = deriveAppShell("/app/sales/orders/42", state, onRecord, true, english());
  EXPECT_TRUE(detail.chromeBack);
  EXPECT_FALSE(detail.sideMenuShown);
  EXPECT_EQ(detail.windowTitle, detail.pageTitle);
  // On a menu page it is not.
  EXPECT_FALSE(deriveAppShell("/app/sales/customers", state, onRecord, true, english()).chromeBack);

  // A list view highlights its base page.
  state.companyName = "  Duka  ";
  AppShellModel unpaid = deriveAppShell("/app/sales/orders?view=unpaid", state,
                                        tabsWith({"sales-order-list-unpaid"}, QStringLiteral("sales-order-list-unpaid")),
                                        false, english());
  EXPECT_EQ(unpaid.currentPageId, QStringLiteral("sales-order-list-unpaid"));
  EXPECT_EQ(unpaid.highlightedPageId, QStringLiteral("sales-order-list-all"));
  EXPECT_EQ(unpaid.currentModule, QStringLiteral("sales"));
  EXPECT_EQ(unpaid.companyName, "Duka");

  // An unregistered location: no page, title from the active tab, else Tovra.
  AppShellModel lost = deriveAppShell("/app/nowhere", state, tabsWith({}, QStringLiteral("gone")), false, english());
  EXPECT_EQ(lost.currentPageId, std::nullopt);
  EXPECT_EQ(lost.highlightedPageId, std::nullopt);
  EXPECT_EQ(lost.pageTitle, "Tovra");
}

std::vector<std::string> statusLabels(const AppShellModel& m) {
  std::vector<std::string> out;
  for (const auto& i : m.statusLeading) out.push_back(i.label.toStdString());
  out.push_back(m.statusMiddle ? m.statusMiddle->label.toStdString() : "<saved>");
  for (const auto& i : m.statusTrailing) out.push_back(i.label.toStdString());
  return out;
}

TEST(DeriveAppShell, StatusBarByCase) {
  struct Case {
    const char* name;
    std::function<void(AppShellState&)> set;
    std::vector<std::string> expected;
    StatusTone hubTone = StatusTone::plain;
  };
  const std::vector<Case> cases = {
      {"refused 1, held 3", [](AppShellState& s) { s.refusedWrites = 1; s.heldWrites = 3; },
       {"1 change refused by the hub", "Lock"}},
      {"refused 4", [](AppShellState& s) { s.refusedWrites = 4; }, {"4 changes refused by the hub", "Lock"}},
      {"held 1", [](AppShellState& s) { s.heldWrites = 1; },
       {"1 change waiting for the main device to update", "Lock"}},
      {"held 2", [](AppShellState& s) { s.heldWrites = 2; },
       {"2 changes waiting for the main device to update", "Lock"}},
      {"two signed in", [](AppShellState& s) { s.signedInCount = 2; }, {"<saved>", "2 signed in", "Lock"}},
      {"one signed in", [](AppShellState& s) { s.signedInCount = 1; }, {"<saved>", "Lock"}},
      {"hub not answering",
       [](AppShellState& s) { s.lanClient = true; s.hubHost = "10.0.0.5"; s.hubState = HubState::unreachable; },
       {"Hub: 10.0.0.5 · not answering", "<saved>", "Lock"}, StatusTone::danger},
      {"hub connected",
       [](AppShellState& s) { s.lanClient = true; s.hubHost = "10.0.0.5"; s.hubState = HubState::connected; },
       {"Hub: 10.0.0.5", "<saved>", "Lock"}, StatusTone::success},
      {"hub checking",
       [](AppShellState& s) { s.lanClient = true; s.hubHost = "h"; s.hubState = HubState::checking; },
       {"Hub: h", "<saved>", "Lock"}, StatusTone::muted},
  };
  for (const Case& c : cases) {
    AppShellState s;
    s.gates = owner();
    c.set(s);
    const AppShellModel m = deriveAppShell("/app/home", s, {}, false, english());
    EXPECT_EQ(statusLabels(m), c.expected) << c.name;
    if (s.lanClient) {
      ASSERT_FALSE(m.statusLeading.empty());
      EXPECT_EQ(m.statusLeading.back().tone, c.hubTone) << c.name;
    }
  }
}

TEST(DeriveAppShell, ThePhoneStatusNamesTheUserAndTheCompanyOnlyWhenKnown) {
  AppShellState s;
  s.gates = owner();
  s.user = SignedInUserView{"Asha Juma", "asha@example.com", QStringLiteral("owner")};
  const struct {
    const char* company;
    const char* expected;
  } cases[] = {{"  Duka la Mama ", "Asha Juma · Duka la Mama"}, {"", "Asha Juma"}, {"   ", "Asha Juma"}};
  for (const auto& c : cases) {
    s.companyName = c.company;
    const AppShellModel m = deriveAppShell("/app/home", s, {}, true, english());
    ASSERT_FALSE(m.statusLeading.empty());
    EXPECT_EQ(m.statusLeading.front().label, c.expected) << c.company;
  }
}

TEST(DeriveAppShell, PhoneBottomNavigation) {
  AppShellState s;
  s.gates = owner();
  std::vector<std::string> ids;
  for (const auto& item : deriveAppShell("/app/home", s, {}, true, english()).bottomNav) {
    ids.push_back(item.id.toStdString() + (item.emphasised ? "*" : ""));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"general", "sales", "pos*", "inventory", "more"}));
  // Nobody signed in: only the help pages' module, so only "more".
  s.gates = MenuGates{};
  const auto anonymous = deriveAppShell("/app/home", s, {}, true, english()).bottomNav;
  ASSERT_EQ(anonymous.size(), 1u);
  EXPECT_EQ(anonymous[0].id, "more");
}

// A shell over real tabs, with a guard the test controls.
struct ShellFixture : ::testing::Test {
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) {
                           went << location;
                           tabs.noteLocation(location);
                         }};
  AppShellState state;
  std::unique_ptr<AppShell> shell;

  ShellFixture() {
    state.gates = owner();
    state.access = PageAccess{QStringLiteral("owner"), [](const QString&) { return true; }};
    state.companyName = "Duka la Mama";
    state.user = SignedInUserView{"Asha Juma", "asha@example.com", QStringLiteral("owner")};
    state.savedStatusLabel = "All changes saved";
    state.counts = {{QStringLiteral("to-fulfil"), 3}, {QStringLiteral("below-reorder"), 2}};
    state.moduleSignals = {{QStringLiteral("sales"), TovraModuleSignal::waiting},
                           {QStringLiteral("options"), TovraModuleSignal::wrong}};
    AppShell::Services services;
    services.navigator = &navigator;
    services.go = [this](const QString& l) { went << l; };
    services.state = [this] { return state; };
    services.openPage = [this](const QString& id) { navigator.leaveTab(nullptr, TabMove::open(*tovraPageById(id))); };
    shell = std::make_unique<AppShell>(std::move(services));
    for (const char* id : {"customer-list", "product-list", "invoice-list"}) {
      tabs.noteLocation(tabs.open(*tovraPageById(id)));
    }
    shell->setPage("/app/sales/invoices", new QWidget());
    went.clear();
  }

  template <typename T = QWidget>
  T* find(const QString& key) {
    return shell->findChild<T*>(key);
  }
  void render(int w, int h, const char* file) {
    shell->resize(w, h);
    shell->show();
    QApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(file));
    ASSERT_TRUE(shell->grab().save(path));
    std::printf("rendered %s\n", qPrintable(path));
  }
};

TEST_F(ShellFixture, RendersDesktopAndPhoneLayouts) {
  render(1280, 800, "app_shell_desktop_1280x800.png");
  EXPECT_FALSE(shell->model().phoneWidth);
  EXPECT_TRUE(find("shell.tabBar")->isVisible());
  EXPECT_TRUE(find("shell.statusBar")->isVisible());
  EXPECT_TRUE(find("shell.sideMenu")->isVisible());
  EXPECT_FALSE(find("shell.bottomNav")->isVisible());
  ASSERT_NE(find("status.sync"), nullptr);
  ASSERT_NE(find("tab.invoice-list"), nullptr);
  EXPECT_EQ(shell->windowTitle(), "Invoices — Tovra");

  render(390, 844, "app_shell_phone_390x844.png");
  EXPECT_TRUE(shell->model().phoneWidth);
  EXPECT_FALSE(find("shell.tabBar")->isVisible());
  EXPECT_FALSE(find("shell.statusBar")->isVisible());
  EXPECT_FALSE(find("shell.sideMenu")->isVisible());
  EXPECT_TRUE(find("shell.bottomNav")->isVisible());
  auto* bar = find<ui::TovraChromeBar>("chrome.bar");
  ASSERT_NE(bar, nullptr);
  std::vector<QString> keys;
  for (const auto& item : bar->overflowItems()) keys.push_back(item.key);
  EXPECT_EQ(keys.front(), "chrome.tabs");
  EXPECT_EQ(bar->overflowItems().front().label, "Open tabs (3)");
}

// Pictures of the chrome bar and the tab bar, light and dark, at desktop
// and phone width, for anyone to look at (the paths are printed).
TEST_F(ShellFixture, RendersTheChromeLightAndDark) {
  const QString folder = QDir::temp().absoluteFilePath("tovra-screens");
  QDir().mkpath(folder);
  const auto save = [&](QWidget* view, const QString& name) {
    ASSERT_NE(view, nullptr);
    const QString path = folder + "/" + name;
    ASSERT_TRUE(view->grab().save(path));
    std::printf("rendered %s\n", qPrintable(path));
  };
  for (const bool dark : {false, true}) {
    ui::applyTovraTheme(shell.get(), ui::TovraTheme::of(dark, ui::TovraTypography::standard()));
    const QString look = dark ? "dark" : "light";
    for (const auto [w, h] : {std::pair{1280, 800}, std::pair{390, 844}}) {
      shell->resize(w, h);
      shell->show();
      QApplication::processEvents();
      const QString size = QString("%1x%2_%3").arg(w).arg(h).arg(look);
      save(shell.get(), "shell_" + size + ".png");
      save(find("chrome.bar"), "chrome_bar_" + size + ".png");
      if (w >= 600) save(find("shell.tabBar"), "tab_bar_" + size + ".png");
    }
  }
  EXPECT_NE(find("chrome.bar"), nullptr);
}

TEST_F(ShellFixture, TabBarMovesAskTheLeaveGuard) {
  shell->resize(1280, 800);
  shell->show();
  bool allow = false;
  int asked = 0;
  guards.registerGuard("invoice-list", [&]() -> QCoro::Task<bool> {
    ++asked;
    co_return allow;
  });
  QTest::mouseClick(find("tab.customer-list"), Qt::LeftButton);
  QTest::mouseClick(find("tab.invoice-list.close"), Qt::LeftButton);
  QTest::mouseClick(find("tab.home"), Qt::LeftButton);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(tabs.state().activePageId, "invoice-list");
  EXPECT_EQ(tabs.state().openPages.size(), 3u);
  EXPECT_TRUE(went.isEmpty());

  allow = true;
  QTest::mouseClick(find("tab.customer-list"), Qt::LeftButton);
  EXPECT_EQ(tabs.state().activePageId, "customer-list");
  EXPECT_EQ(went.size(), 1);
}

TEST_F(ShellFixture, SystemBackDoesNothingWhileLocked) {
  state.locked = true;
  shell->refresh();
  const auto before = tabs.state();
  EXPECT_TRUE(shell->systemBack());  // handled, and nothing moved
  EXPECT_TRUE(went.isEmpty());
  EXPECT_EQ(tabs.state().activePageId, before.activePageId);

  state.locked = false;
  shell->refresh();
  tabs.noteLocation(tabs.home());
  shell->refresh();
  EXPECT_FALSE(shell->systemBack());  // no tab active: the system may leave the shell
}

TEST_F(ShellFixture, SideMenuShowsSignalsAndAttention) {
  shell->resize(1280, 800);
  shell->show();
  ASSERT_NE(find("rail.sales"), nullptr);
  ASSERT_NE(find("rail.options"), nullptr);
  EXPECT_EQ(find("rail.restaurant"), nullptr);  // restaurant off
  EXPECT_EQ(find("menu.panel.sales"), nullptr);  // closed until a module is tapped
  QTest::mouseClick(find("rail.sales"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(find("menu.panel.sales"), nullptr);
  ASSERT_NE(find("menu.attention.to-fulfil"), nullptr);
  EXPECT_EQ(find<ui::TovraAppMenu>("shell.sideMenu")->width(), 68);
  QTest::mouseClick(find("menu.entry.customer-list"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tabs.state().activePageId, "customer-list");
  EXPECT_EQ(find("menu.panel.sales"), nullptr);  // an entry closes the card first
}

TEST(AppShellStatusBar, SavedStatusTapAndFeatureItems) {
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  TabNavigator navigator{&tabs, &guards, [](const QString&) {}};
  AppShellState state;
  state.gates = owner();
  state.savedStatusLabel = "All changes saved on this device";
  state.queuedChanges = 4;
  std::vector<std::pair<QString, int>> opened;
  QWidget* syncContext = nullptr;
  AppShell::Services services;
  services.navigator = &navigator;
  services.state = [&] { return state; };
  services.showSavedStatusDetail = [&](const QString& label, int queued) { opened.emplace_back(label, queued); };
  services.syncItem = [&](QWidget* shell) -> std::optional<ui::TovraStatusItem> {
    syncContext = shell;
    return ui::TovraStatusItem{"ignored", "Online backup off", std::nullopt, "cloud_off", 14, {}, "not connected", {}};
  };
  AppShell shell(std::move(services));
  shell.resize(1280, 800);
  shell.show();
  shell.setPage("/app/home", new QWidget());

  const ui::TovraStatusBarModel& bar = shell.findChild<ui::TovraStatusBar*>("shell.statusBar")->model();
  ASSERT_TRUE(bar.middle.has_value());
  EXPECT_EQ(bar.middle->key, "status.saved");
  ASSERT_TRUE(bar.middle->onTap);
  bar.middle->onTap();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(QString("All changes saved on this device"), 4));
  EXPECT_EQ(syncContext, &shell);
  ASSERT_FALSE(bar.trailing.empty());
  EXPECT_EQ(bar.trailing.front().key, "status.sync");  // whatever key the feature gave
  EXPECT_EQ(bar.trailing.front().info, "not connected");
}

TEST(HardSyncFromStatus, ReportsTheOutcomeWhileTheViewLives) {
  struct Case {
    bool ok;
    const char* message;  // nullptr: the failure has no message of its own
    bool throws;
    QString shown;
  };
  const std::vector<Case> cases = {
      {true, nullptr, false, "Cloud sync finished."},
      {false, "The cloud refused the workspace key.", false, "The cloud refused the workspace key."},
      {false, nullptr, false, "Sync could not finish. Your local changes are still safe."},
      {false, nullptr, true, "Sync could not finish. Your local changes are still safe."},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    hardSyncFromStatus(&window, [c]() -> QCoro::Task<HardSyncOutcome> {
      if (c.throws) throw std::runtime_error("socket closed");
      HardSyncOutcome outcome;
      outcome.ok = c.ok;
      if (c.message) outcome.message = QString::fromUtf8(c.message);
      co_return outcome;
    });
    QStringList texts;
    for (ui::TovraToastCard* toast : window.findChildren<ui::TovraToastCard*>("tovra.toast")) texts << toast->spec().text;
    EXPECT_TRUE(texts.contains(c.shown)) << texts.join("|").toStdString();
  }
  // A view that has gone shows nothing (and does not crash).
  hardSyncFromStatus(nullptr, []() -> QCoro::Task<HardSyncOutcome> { co_return HardSyncOutcome{true, {}}; });
}

}  // namespace
}  // namespace tovra::app::shell
