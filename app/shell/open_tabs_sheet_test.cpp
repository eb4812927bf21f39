#include "app/shell/open_tabs_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell/tab_leave_guard.h"
#include "app/ui/sheet.h"

namespace tovra::app::shell {
namespace {

TEST(OpenTabsSheetModel, HeaderAndRows) {
  const auto english = ui::l10n(nullptr);
  TabsState none;
  OpenTabsSheetModel empty = openTabsSheetModel(none, *english);
  EXPECT_EQ(empty.title, "Open tabs");
  EXPECT_TRUE(empty.subtitle.isEmpty());
  EXPECT_TRUE(empty.footerNote.isEmpty());
  EXPECT_EQ(empty.emptyText, "No tabs open.");

  TabsState one;
  one.openPages = {*tovraPageById("customer-list")};
  EXPECT_EQ(openTabsSheetModel(one, *english).subtitle, "1 tab open");

  TabsState three = one;
  three.openPages.push_back(*tovraPageById("product-list"));
  three.openPages.push_back(recordTabPage("edit-customer-7", "/app/sales/customers/7/edit", "Asha Juma"));
  three.activePageId = "product-list";
  const OpenTabsSheetModel model = openTabsSheetModel(three, *english);
  EXPECT_EQ(model.subtitle, "3 tabs open");
  EXPECT_EQ(model.footerNote, "Tap a tab to go back to it.");
  ASSERT_EQ(model.rows.size(), 3u);
  EXPECT_EQ(model.rows[1], (OpenTabsSheetModel::Row{"sheet.tabs.product-list", "product-list", "Products", true}));
  EXPECT_EQ(model.rows[2].label, "Asha Juma");  // record tabs keep their title
  EXPECT_FALSE(model.rows[2].active);
}

QCoro::Task<bool> answer(bool allowed) { co_return allowed; }

struct SheetFixture : ::testing::Test {
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) {
                           went << location;
                           tabs.noteLocation(location);
                         }};
  QWidget window;
  QPointer<ui::TovraSheet> sheet;

  SheetFixture() {
    window.resize(390, 844);
    window.show();
    for (const char* id : {"customer-list", "product-list", "invoice-list"}) {
      tabs.noteLocation(tabs.open(*tovraPageById(id)));
    }
    went.clear();
    sheet = showOpenTabsSheet(&window, &navigator);
  }
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void click(const QString& key) {
    settle();
    auto* button = window.findChild<QAbstractButton*>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isVisible()) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
};

TEST_F(SheetFixture, ClosingAnotherTabKeepsTheSheetOpen) {
  click("sheet.tabs.customer-list.close");
  EXPECT_FALSE(tabs.state().has("customer-list"));
  EXPECT_TRUE(sheet);
  EXPECT_TRUE(went.isEmpty());
  EXPECT_EQ(window.findChild<QAbstractButton*>("sheet.tabs.customer-list"), nullptr);
}

TEST_F(SheetFixture, ClosingTheActiveTabGoesToItsSuccessorAndClosesTheSheet) {
  click("sheet.tabs.invoice-list.close");
  EXPECT_FALSE(tabs.state().has("invoice-list"));
  EXPECT_EQ(went.size(), 1);
  EXPECT_FALSE(sheet);
}

TEST_F(SheetFixture, ARefusedCloseLeavesEverything) {
  guards.registerGuard("invoice-list", [] { return answer(false); });
  click("sheet.tabs.invoice-list.close");
  EXPECT_TRUE(tabs.state().has("invoice-list"));
  EXPECT_TRUE(sheet);
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(SheetFixture, TappingARowActivatesItThroughTheGuard) {
  guards.registerGuard("invoice-list", [] { return answer(false); });
  click("sheet.tabs.customer-list");
  EXPECT_FALSE(sheet);  // the sheet closes on the tap
  EXPECT_EQ(tabs.state().activePageId, "invoice-list");  // but the form refused to be left
  guards.registerGuard("invoice-list", [] { return answer(true); });
  sheet = showOpenTabsSheet(&window, &navigator);
  click("sheet.tabs.customer-list");
  EXPECT_EQ(tabs.state().activePageId, "customer-list");
}

}  // namespace
}  // namespace tovra::app::shell
