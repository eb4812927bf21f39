#include "app/ui/side_menu.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/ui/motion.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

struct ReducedMotion : TovraMotionSettings {
  bool reduceMotion() const override { return true; }
};

// A window with the menu at its left and a page beside it.
struct MenuWindow {
  QWidget window;
  TovraAppMenu* menu = nullptr;
  QWidget* page = nullptr;
  QStringList opened;
  std::vector<bool> pinnedReports;

  explicit MenuWindow(bool dark = false, QSize size = {1280, 800}) {
    TovraMotion::setSettings(std::make_shared<ReducedMotion>());
    applyTovraTheme(&window, TovraTheme::of(dark, TovraTypography::standard()));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    menu = new TovraAppMenu(&window);
    page = new QWidget(&window);
    page->setObjectName("page");
    row->addWidget(menu);
    row->addWidget(page, 1);
    window.resize(size);
    window.show();
  }

  TovraAppMenuModel model(bool pinned = false) {
    TovraAppMenuModel m;
    m.modules = {{"general", "Home", "home", TovraModuleSignal::none},
                 {"sales", "Sell", "sell", TovraModuleSignal::waiting},
                 {"inventory", "Stock", "stock", TovraModuleSignal::wrong},
                 {"reports", "Reports", "reports", TovraModuleSignal::none}};
    m.content = [this](const QString& id) { return content(id); };
    m.currentModule = "sales";
    m.highlightedPageId = "invoice-list";
    m.workspace = TovraMenuIdentity{"DM", "Duka la Mama", "Main shop", {}, true};
    m.user = TovraMenuIdentity{"AJ", "Asha Juma", "Owner", {}, false};
    m.pinned = pinned;
    m.onPinnedChanged = [this](bool v) { pinnedReports.push_back(v); };
    return m;
  }

  TovraMenuContent content(const QString& id) {
    auto open = [this](QString page) { return [this, page] { opened << page; }; };
    TovraMenuContent c;
    if (id == "general") return c;  // the header alone
    c.primary = TovraMenuPrimary{"New sale", open("new-sale"), true, std::nullopt};
    c.attention = TovraMenuAttention{{{"to-fulfil", "To fulfil", 3, open("to-fulfil"), false},
                                      {"overdue", "Overdue invoices", 1, open("overdue"), true},
                                      {"quotes", "Quotes to follow up", 0, open("quotes"), false}},
                                     "Tap a count to open the list it comes from.",
                                     "Nothing is waiting for you."};
    TovraMenuSection orders{"Orders", {}, false, std::nullopt, false, true, {}};
    orders.actions.push_back({"Sales orders", "orders", "order-list", "What customers have ordered",
                              open("order-list"), open("order-new"), std::nullopt, std::nullopt, true});
    orders.actions.push_back({"Invoices", "invoices", "invoice-list", "Bills you have sent to customers",
                              open("invoice-list"), {}, std::nullopt, QString("2 of 6"), true});
    orders.actions.push_back({"Quotes", "quotes", "quote-list", "", open("quote-list"), {}, std::nullopt,
                              std::nullopt, false});
    TovraMenuSection more{"More", {}, true, QString("more"), true, false, {}};
    for (const char* e : {"Returns", "Deliveries", "Price overrides"}) {
      more.actions.push_back({e, e, QString(e).toLower(), "", open(e), {}, std::nullopt, std::nullopt, true});
    }
    TovraMenuSection empty{"Empty", {}, false, std::nullopt, false, true, {}};
    c.sections = {orders, more, empty};
    return c;
  }

  template <typename T = QWidget>
  T* find(const QString& key) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.findChild<T*>(key);
  }
  void click(const QString& key) {
    QWidget* w = find(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST(TovraAppMenu, FloatingCardOpensSwitchesAndCloses) {
  MenuWindow w;
  w.menu->setModel(w.model());
  EXPECT_EQ(w.menu->width(), 68);
  EXPECT_EQ(w.find("menu.panel.sales"), nullptr);
  w.click("rail.inventory");
  ASSERT_NE(w.find("menu.panel.inventory"), nullptr);
  EXPECT_TRUE(w.find<QAbstractButton>("rail.inventory")->isChecked());  // browsed
  EXPECT_FALSE(w.find<QAbstractButton>("rail.sales")->isChecked());     // page's module: marked only
  w.click("rail.sales");
  EXPECT_EQ(w.find("menu.panel.inventory"), nullptr);
  ASSERT_NE(w.find("menu.panel.sales"), nullptr);
  w.click("rail.sales");  // a second tap on the open module closes the card
  EXPECT_EQ(w.find("menu.panel.sales"), nullptr);

  // Escape closes the card and is consumed; an outside press closes it and
  // does not reach the page.
  w.click("rail.toggle");
  ASSERT_NE(w.find("menu.panel.sales"), nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(QApplication::sendEvent(w.find("menu.panel.sales"), &esc));
  EXPECT_EQ(w.find("menu.panel.sales"), nullptr);
  w.click("rail.toggle");
  w.click("page");
  EXPECT_EQ(w.find("menu.panel.sales"), nullptr);

  // An entry closes the card before it opens the page; a disabled one does nothing.
  w.click("rail.sales");
  w.click("menu.entry.quote-list");
  EXPECT_TRUE(w.opened.isEmpty());
  ASSERT_NE(w.find("menu.panel.sales"), nullptr);
  w.click("menu.create.order-list");
  EXPECT_EQ(w.opened, QStringList{"order-new"});
  EXPECT_EQ(w.find("menu.panel.sales"), nullptr);
}

TEST(TovraAppMenu, PinningWidensAndReportsOnce) {
  MenuWindow w;
  w.menu->setModel(w.model());
  w.click("rail.inventory");
  w.click("menu.pin");
  EXPECT_EQ(w.pinnedReports, std::vector<bool>{true});
  EXPECT_EQ(w.menu->width(), 372);
  EXPECT_EQ(w.find("menu.panel.inventory"), nullptr);  // no floating card
  ASSERT_NE(w.find("menu.list.sales"), nullptr);        // pinned at the page's module
  EXPECT_EQ(w.find("menu.close"), nullptr);
  w.click("page");  // outside taps leave a pinned menu alone
  ASSERT_NE(w.find("menu.list.sales"), nullptr);
  w.click("menu.pin");
  EXPECT_EQ(w.pinnedReports, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.menu->width(), 68);

  // The stored choice takes over when the owner passes it.
  w.menu->setModel(w.model(true));
  EXPECT_EQ(w.menu->width(), 372);
  EXPECT_EQ(w.pinnedReports.size(), 2u);
}

TEST(TovraMenuPanel, AttentionFoldedSectionsAndEmptyContent) {
  MenuWindow w;
  w.menu->setModel(w.model(true));
  // Empty sections are skipped with their caption; a folded one tells how many wait.
  auto* toggle = w.find<QAbstractButton>("menu-section.more.toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->accessibleName(), "Show 3 more");
  EXPECT_FALSE(w.find("menu.entry.returns")->isVisibleTo(w.menu));
  w.click("menu-section.more.toggle");
  EXPECT_EQ(toggle->accessibleName(), "Show less");
  EXPECT_TRUE(w.find("menu.entry.returns")->isVisibleTo(w.menu));
  EXPECT_EQ(w.find("menu.attention.to-fulfil")->accessibleName(), "To fulfil, 3");
  ASSERT_NE(w.find("menu.attention.overdue.count"), nullptr);
  w.click("menu.attention.overdue");
  EXPECT_EQ(w.opened, QStringList{"overdue"});

  // A module without content shows its header alone.
  w.click("rail.general");
  ASSERT_NE(w.find("menu.list.general"), nullptr);
  EXPECT_EQ(w.find("menu.primary"), nullptr);
  EXPECT_EQ(w.find("menu.attention"), nullptr);
}

TEST(TovraMenuDrawer, OpensAtTheModuleAndClosesBeforeActing) {
  MenuWindow w(false, {360, 780});
  QStringList opened;
  TovraMenuDrawerArgs d;
  d.modules = w.model().modules;
  d.content = [&w](const QString& id) { return w.content(id); };
  d.activeModule = "inventory";
  EXPECT_EQ(showTovraMenuDrawer(&w.window, TovraMenuDrawerArgs{}), nullptr);  // no modules
  showTovraMenuDrawer(&w.window, d);
  ASSERT_NE(w.find("menu.drawer"), nullptr);
  EXPECT_EQ(w.find("menu.drawer")->width(), 320);
  ASSERT_NE(w.find("menu.list.inventory"), nullptr);
  w.click("rail.sales");  // switches the panel, keeps the drawer
  ASSERT_NE(w.find("menu.list.sales"), nullptr);
  w.click("menu.entry.order-list");
  EXPECT_EQ(w.find("menu.drawer"), nullptr);
  EXPECT_EQ(w.opened, QStringList{"order-list"});
}

TEST(TovraBottomNav, ItemsSelectionAndProminentButton) {
  MenuWindow w(false, {390, 844});
  auto* nav = new TovraBottomNav(&w.window);
  QStringList tapped;
  nav->setItems({{"general", "Home", "home", TovraModuleSignal::none, false},
                 {"pos", "POS", "pos", TovraModuleSignal::none, true},
                 {"more", "More", "menu", TovraModuleSignal::waiting, false}},
                QString("pos"), [&](const QString& id) { tapped << id; });
  EXPECT_EQ(nav->height(), 114);
  EXPECT_FALSE(w.find<QAbstractButton>("nav.pos")->isChecked());  // a prominent item never looks selected
  w.click("nav.more");
  EXPECT_EQ(tapped, QStringList{"more"});
  nav->setRemovedInset(34);
  EXPECT_EQ(nav->height(), 92);
}

TEST(TovraDockInset, AddsTheBarUnlessAPageHoldsThePhoneBars) {
  QWidget window;
  auto* body = new QWidget;
  TovraDockInset inset(body, &window);
  EXPECT_EQ(inset.inset(), 114);
  inset.setPhoneBarsHeld(true);
  EXPECT_EQ(inset.inset(), 0);
  inset.setPhoneBarsHeld(false);
  EXPECT_EQ(inset.inset(), 114);
  EXPECT_EQ(body->parentWidget(), &inset);
}

// Pictures of the menus for anyone to look at.
TEST(MenuScreens, RenderWideDrawerAndPhoneBar) {
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  auto save = [&](QWidget& window, const QString& name) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString path = folder + "/" + name;
    ASSERT_TRUE(window.grab().save(path));
    std::printf("screen: %s\n", qPrintable(path));
  };
  for (bool dark : {false, true}) {
    const QString theme = dark ? "dark" : "light";
    {
      MenuWindow w(dark);
      w.menu->setModel(w.model(true));
      save(w.window, "menu_pinned_1280x800_" + theme + ".png");
      w.click("menu.pin");
      w.click("rail.sales");
      save(w.window, "menu_floating_1280x800_" + theme + ".png");
    }
    for (QSize size : {QSize(1280, 800), QSize(390, 844)}) {
      MenuWindow w(dark, size);
      w.menu->hide();
      auto* nav = new TovraBottomNav(&w.window);
      nav->setItems({{"general", "Home", "home", TovraModuleSignal::none, false},
                     {"sales", "Sell", "sell", TovraModuleSignal::waiting, false},
                     {"pos", "POS", "pos", TovraModuleSignal::none, true},
                     {"inventory", "Stock", "stock", TovraModuleSignal::wrong, false},
                     {"more", "More", "menu", TovraModuleSignal::none, false}},
                    QString("general"), {});
      nav->setGeometry(0, size.height() - nav->height(), size.width(), nav->height());
      nav->show();
      const QString dims = QString("%1x%2_").arg(size.width()).arg(size.height());
      save(w.window, "menu_bottom_bar_" + dims + theme + ".png");
      TovraMenuDrawerArgs d;
      d.modules = w.model().modules;
      d.content = [&w](const QString& id) { return w.content(id); };
      d.workspace = w.model().workspace;
      d.account = w.model().user;
      d.activeModule = "sales";
      d.activeEntry = "invoice-list";
      showTovraMenuDrawer(&w.window, d);
      save(w.window, "menu_drawer_" + dims + theme + ".png");
    }
  }
}

}  // namespace
}  // namespace tovra::app::ui
