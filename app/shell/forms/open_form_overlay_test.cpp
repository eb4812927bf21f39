#include "app/shell/forms/open_form_overlay.h"
#include "app/ui/tovra_message.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/modal_route.h"

namespace tovra::app::shell {
namespace {

TEST(OverlayForms, WhichPagesOpenHowAndTitled) {
  using Frame = OverlayForm::Frame;
  struct Case {
    const char* pageId;
    std::optional<QString> record;
    bool overlay;
    Frame frame;
    const char* title;
  };
  const Case cases[] = {
      {"new-customer", std::nullopt, true, Frame::dialog, "New customer"},
      {"edit-supplier", std::nullopt, true, Frame::dialog, "New supplier"},
      {"edit-supplier", QString("s1"), true, Frame::dialog, "Edit supplier"},
      {"new-product", std::nullopt, true, Frame::sheet, "New product"},
      {"edit-product", QString("p1"), true, Frame::sheet, "Edit product"},
      {"stock-adjustment", std::nullopt, true, Frame::sheet, "Add stock"},
      {"supplier-payment", QString("po1"), true, Frame::dialog, "Record payment"},
      {"supplier-payment", std::nullopt, false, Frame::dialog, ""},
      {"new-requisition", std::nullopt, true, Frame::own, ""},
      {"new-sublocation", std::nullopt, true, Frame::own, ""},
      {"customer-list", std::nullopt, false, Frame::dialog, ""},
      {"edit-customer", std::nullopt, false, Frame::dialog, ""},
  };
  for (const Case& c : cases) {
    const auto form = overlayFormFor(c.pageId, c.record);
    ASSERT_EQ(form.has_value(), c.overlay) << c.pageId;
    if (!form) continue;
    EXPECT_EQ(form->frame, c.frame) << c.pageId;
    EXPECT_EQ(form->title, c.title) << c.pageId;
  }
  int overlays = 0;
  for (const char* id : {"pos-requisition", "new-requisition", "new-customer", "new-supplier", "edit-supplier",
                         "product-category", "new-product-category", "new-location", "new-sublocation",
                         "new-product", "edit-product", "stock-adjustment"}) {
    overlays += pageOpensAsOverlay(id) ? 1 : 0;
    EXPECT_TRUE(overlayFormFor(id, std::nullopt).has_value()) << id;
  }
  EXPECT_EQ(overlays, 12);
  EXPECT_FALSE(pageOpensAsOverlay("supplier-payment"));
}

struct OpenFixture : ::testing::Test {
  QWidget window;
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) { went << location; }};
  OpenPageServices services;

  OpenFixture() {
    window.resize(1000, 700);
    window.show();
    services.navigator = &navigator;
    services.access = [] { return PageAccess{QString("owner"), [](const QString&) { return true; }}; };
    services.purchaseOrderNumber = [](const QString& id) { return id == "po1" ? QString("PO-0001") : QString(); };
  }
  int overlaysOpen() const { return window.findChildren<ui::TovraModalRoute*>().size(); }
};

TEST_F(OpenFixture, OverlayLeavesTheTabsAlonePagesOpenTabs) {
  openTovraPage(&window, services, "new-customer");
  EXPECT_EQ(overlaysOpen(), 1);
  EXPECT_TRUE(tabs.state().openPages.empty());
  EXPECT_TRUE(went.isEmpty());
  auto* title = window.findChild<QLabel*>("tovra.dialog.title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "New customer");

  openTovraPage(&window, services, "customer-list");
  EXPECT_EQ(tabs.state().activePageId, "customer-list");
  EXPECT_EQ(went.back(), "/app/sales/customers");

  openTovraPage(&window, services, "supplier-payment");  // no record: the page in a tab
  EXPECT_EQ(tabs.state().activePageId, "supplier-payment");
}

TEST_F(OpenFixture, RecordTabsAndUnknownIds) {
  openTovraPage(&window, services, "receive-stock", QString("po1"));
  openTovraPage(&window, services, "receive-stock", QString("po1"));
  ASSERT_EQ(tabs.state().openPages.size(), 1u);
  EXPECT_EQ(tabs.state().openPages[0].pageId, "receive-po1");
  EXPECT_EQ(tabs.state().openPages[0].title, "Receive PO-0001");
  EXPECT_EQ(went.back(), "/app/purchasing/receiving/po1");

  openTovraPage(&window, services, "receive-stock", QString("po9"));
  EXPECT_EQ(tabs.state().openPages.back().title, "Receive ");

  openTovraPage(&window, services, "edit-customer", QString("c1"));
  EXPECT_EQ(tabs.state().activePageId, "edit-customer-c1");
  EXPECT_EQ(went.back(), "/app/sales/customers/c1/edit");
  EXPECT_EQ(tabs.state().activePage()->title, "Edit customer");

  const auto before = tabs.state().openPages.size();
  openTovraPage(&window, services, "edit-customer");
  openTovraPage(&window, services, "no-such-page");
  EXPECT_EQ(tabs.state().openPages.size(), before);
  EXPECT_EQ(overlaysOpen(), 0);
}

TEST_F(OpenFixture, RefusedWithoutRoleOrPermission) {
  for (const PageAccess& access :
       {PageAccess{}, PageAccess{QString("viewer"), {}},
        PageAccess{QString("sales"), [](const QString& id) { return id == "customer-list"; }}}) {
    services.access = [access] { return access; };
    openTovraPage(&window, services, "new-product");
    openTovraPage(&window, services, "users");
  }
  EXPECT_EQ(overlaysOpen(), 0);
  EXPECT_TRUE(tabs.state().openPages.empty());
  const auto toasts = window.findChildren<ui::TovraToastCard*>("tovra.toast");
  ASSERT_FALSE(toasts.isEmpty());
  EXPECT_EQ(toasts.front()->spec().text, "Your role cannot do this. Ask the owner.");
}

TEST_F(OpenFixture, DirtyOverlayAsksBeforeClosing) {
  openTovraPage(&window, services, "new-supplier");
  auto* route = window.findChild<ui::TovraModalRoute*>();
  ASSERT_NE(route, nullptr);
  route->setDirty(true);
  route->outsideTap();
  auto* keep = window.findChild<QPushButton*>("tovra.dialog.cancel");
  ASSERT_NE(window.findChild<QPushButton*>("tovra.modal.discard"), nullptr);
  keep->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(route->isVisible());
  route->backGesture();
  window.findChild<QPushButton*>("tovra.modal.discard")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(overlaysOpen(), 0);
}

}  // namespace
}  // namespace tovra::app::shell
