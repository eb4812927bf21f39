#include "app/shell/tabs.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

const TovraPage& page(const char* id) { return *tovraPageById(id); }

TovraPage at(const char* id, const char* path) {
  TovraPage p = page(id);
  p.path = path;
  return p;
}

QStringList ids(const TabsController& tabs) {
  QStringList list;
  for (const TovraPage& p : tabs.state().openPages) list << p.pageId;
  return list;
}

// A controller that starts with no tabs and a fixed clock.
struct TabsFixture : ::testing::Test {
  TabsController tabs{"/app/home", nullptr, [] { return QDateTime(QDate(2026, 1, 1), QTime(9, 0)); }};
  // Opens a page and lets the router report its location.
  void visit(const TovraPage& p) { tabs.noteLocation(tabs.open(p)); }
};

TEST(TabBack, PureHelpers) {
  EXPECT_EQ(bareBackPath("/app/sales/orders?view=unpaid"), "/app/sales/orders");
  EXPECT_TRUE(isBlankFormPath("/app/sales/orders/new?copy=1"));
  EXPECT_FALSE(isBlankFormPath("/app/sales/orders/newest"));
  EXPECT_FALSE(isBlankFormPath("/app/sales/orders?view=new"));

  struct Case {
    const char* location;
    const char* pageId;  // empty: no record page
  };
  const Case cases[] = {
      {"/app/sales/orders/42", "edit-order-42"},    {"/app/inventory/products/p1", "edit-product-p1"},
      {"/app/purchasing/orders/7", "edit-purchase-7"}, {"/app/sales/orders/42/edit", ""},
      {"/app/sales/orders/new", ""},                 {"/app/sales/orders/", ""},
      {"/app/sales/orders", ""},                     {"/app/expenses/9", ""},
  };
  for (const Case& c : cases) {
    const auto record = recordPageForLocation(c.location);
    EXPECT_EQ(record ? record->pageId : QString(), c.pageId) << c.location;
    if (record) {
      EXPECT_TRUE(record->isRecordTab);
      EXPECT_EQ(record->path, c.location);
    }
  }
  EXPECT_TRUE(sameRecord("/app/sales/orders/42", "/app/sales/orders/42/edit"));
  EXPECT_FALSE(sameRecord("/app/sales/orders/42", "/app/sales/orders/43/edit"));

  std::vector<BackStep> steps;
  for (int i = 0; i < 51; ++i) steps = pushBackStep(std::move(steps), BackStep{std::nullopt, QString::number(i)});
  ASSERT_EQ(steps.size(), 50u);
  EXPECT_EQ(steps.front().location, "1");
  EXPECT_EQ(steps.back().location, "50");
}

TEST(TabsInitial, StartsFromTheInitialRoute) {
  struct Case {
    const char* route;
    const char* tab;  // empty: no tab
    const char* title;
  };
  const Case cases[] = {{"/app/home", "", ""},
                        {"/app/nowhere", "", ""},
                        {"/app/sales/customers", "customer-list", "Customers"},
                        {"/app/sales/orders/42", "edit-order-42", "42"}};
  for (const Case& c : cases) {
    TabsController tabs(c.route);
    if (*c.tab == '\0') {
      EXPECT_TRUE(tabs.state().openPages.empty()) << c.route;
      EXPECT_FALSE(tabs.state().activePageId) << c.route;
    } else {
      ASSERT_EQ(tabs.state().openPages.size(), 1u) << c.route;
      EXPECT_EQ(tabs.state().activePageId, c.tab);
      EXPECT_EQ(tabs.state().openPages[0].title, c.title);
    }
  }
}

TEST_F(TabsFixture, OpeningTheSamePageTwiceKeepsOneTabAndOneStep) {
  visit(page("customer-list"));
  EXPECT_EQ(tabs.open(at("customer-list", "/app/sales/customers?sort=name")), "/app/sales/customers?sort=name");
  EXPECT_EQ(ids(tabs), QStringList{"customer-list"});
  ASSERT_EQ(tabs.backSteps("customer-list").size(), 1u);  // the step from home
  EXPECT_FALSE(tabs.backSteps("customer-list")[0].page);
}

TEST_F(TabsFixture, RecordEditFormTurnsTheTabInPlaceAndStepsBack) {
  const TovraPage record = *recordPageForLocation("/app/sales/orders/42");
  visit(record);
  tabs.rename("edit-order-42", "SO-0042");
  visit(recordTabPage("edit-order-42", "/app/sales/orders/42/edit", "Edit"));
  ASSERT_EQ(tabs.state().openPages.size(), 1u);
  EXPECT_EQ(tabs.state().openPages[0].path, "/app/sales/orders/42/edit");
  EXPECT_EQ(tabs.state().openPages[0].title, "SO-0042");
  ASSERT_TRUE(tabs.canStepBack());
  EXPECT_EQ(tabs.stepBack(), "/app/sales/orders/42");
  EXPECT_EQ(tabs.state().openPages[0].path, "/app/sales/orders/42");
  EXPECT_EQ(tabs.state().openPages[0].title, "SO-0042");
  EXPECT_EQ(tabs.state().activePageId, "edit-order-42");
}

TEST_F(TabsFixture, LeavingABlankFormInheritsItsHistoryWithoutTheForm) {
  visit(page("customer-list"));
  visit(page("new-customer"));  // a blank form in its own tab
  visit(page("product-list"));
  const auto steps = tabs.backSteps("product-list");
  ASSERT_EQ(steps.size(), tabs.backSteps("new-customer").size());
  for (const BackStep& step : steps) EXPECT_FALSE(isBlankFormPath(step.location));
  EXPECT_EQ(steps.back().location, "/app/sales/customers");
}

TEST_F(TabsFixture, ClosingTabsActivatesTheRightNeighbour) {
  for (const char* id : {"customer-list", "product-list", "invoice-list"}) visit(page(id));
  tabs.activate("product-list");
  EXPECT_EQ(tabs.close("product-list"), "/app/sales/invoices");  // the tab that moved into its place
  EXPECT_EQ(tabs.state().activePageId, "invoice-list");
  EXPECT_EQ(tabs.close("invoice-list"), "/app/sales/customers");  // the last closed: the new last
  EXPECT_EQ(tabs.close("nothing"), std::nullopt);
  EXPECT_EQ(tabs.close("customer-list"), "/app/home");
  EXPECT_FALSE(tabs.state().activePageId);
}

TEST_F(TabsFixture, ClosingAnInactiveTabReturnsNothing) {
  visit(page("customer-list"));
  visit(page("product-list"));
  EXPECT_EQ(tabs.close("customer-list"), std::nullopt);
  EXPECT_EQ(tabs.state().activePageId, "product-list");
}

TEST_F(TabsFixture, NextAndPreviousWrapAround) {
  EXPECT_EQ(tabs.next(), std::nullopt);
  for (const char* id : {"customer-list", "product-list", "invoice-list"}) visit(page(id));
  EXPECT_EQ(tabs.next(), "/app/sales/customers");  // last -> first
  EXPECT_EQ(tabs.previous(), "/app/sales/invoices");  // first -> last
  tabs.home();
  EXPECT_EQ(tabs.next(), "/app/sales/customers");
  tabs.home();
  EXPECT_EQ(tabs.previous(), "/app/sales/invoices");
}

TEST_F(TabsFixture, SteppingBackOverAnOpeningClosesTheTabAndRestoresItsOrigin) {
  visit(page("customer-list"));
  visit(page("product-list"));
  visit(page("invoice-list"));
  tabs.activate("customer-list");
  tabs.noteLocation("/app/sales/customers");
  visit(page("expenses"));  // opened from customer-list
  tabs.close("customer-list");  // the origin goes meanwhile
  EXPECT_EQ(ids(tabs), (QStringList{"product-list", "invoice-list", "expenses"}));
  EXPECT_EQ(tabs.stepBack(), "/app/sales/customers");
  EXPECT_EQ(ids(tabs), (QStringList{"product-list", "invoice-list", "customer-list"}));
  EXPECT_EQ(tabs.state().activePageId, "customer-list");
}

TEST_F(TabsFixture, SteppingBackToHome) {
  visit(page("customer-list"));
  EXPECT_EQ(tabs.stepBack(), "/app/home");
  EXPECT_TRUE(tabs.state().openPages.empty());  // the step opened the tab
  EXPECT_FALSE(tabs.state().activePageId);
  EXPECT_EQ(tabs.stepBack(), std::nullopt);
}

TEST_F(TabsFixture, MovesInsideATabBecomeStepsAndStaleReportsAreIgnored) {
  visit(page("sales-order-list-all"));
  tabs.noteLocation("/app/sales/orders?view=unpaid");
  ASSERT_EQ(tabs.backSteps("sales-order-list-all").size(), 2u);
  EXPECT_EQ(tabs.backSteps("sales-order-list-all").back().location, "/app/sales/orders");

  // An operation is pending; the router reports the old location once more.
  tabs.open(page("product-list"));
  tabs.noteLocation("/app/sales/orders?view=unpaid");
  EXPECT_EQ(tabs.pendingLocation(), "/app/inventory/products");
  tabs.noteLocation("/app/inventory/products");
  EXPECT_FALSE(tabs.pendingLocation());
  EXPECT_EQ(tabs.backSteps("product-list").size(), 1u);
}

TEST_F(TabsFixture, ReplaceHandsOverTheBackSteps) {
  visit(page("customer-list"));
  visit(page("new-sales-order"));
  const auto before = tabs.backSteps("new-sales-order");
  const TovraPage saved = *recordPageForLocation("/app/sales/orders/7");
  EXPECT_EQ(tabs.replace("new-sales-order", saved), "/app/sales/orders/7");
  EXPECT_EQ(ids(tabs), (QStringList{"customer-list", "edit-order-7"}));
  EXPECT_EQ(tabs.backSteps("edit-order-7").size(), before.size());
  EXPECT_TRUE(tabs.backSteps("new-sales-order").empty());
  // Replacing with a page that is already open removes the replaced tab.
  visit(page("new-expense"));
  EXPECT_EQ(tabs.replace("new-expense", page("customer-list")), "/app/sales/customers");
  EXPECT_EQ(ids(tabs), (QStringList{"customer-list", "edit-order-7"}));
}

TEST_F(TabsFixture, HistoryOfRecentAndClosedTabs) {
  visit(page("new-tab"));
  visit(page("customer-list"));
  tabs.close("new-tab");
  tabs.close("customer-list");
  ASSERT_EQ(tabs.history().closed.size(), 1u);  // never the new-tab page
  EXPECT_EQ(tabs.history().closed[0].page.pageId, "customer-list");
  EXPECT_EQ(tabs.history().recent.front().page.pageId, "customer-list");
  visit(page("customer-list"));
  EXPECT_TRUE(tabs.history().closed.empty());  // reopened

  int opened = 0;
  for (const TovraPage& p : tovraPages()) {
    if (opened++ == 25) break;
    visit(p);
  }
  EXPECT_EQ(tabs.history().recent.size(), 20u);
  tabs.closeAll();
  EXPECT_EQ(tabs.history().closed.size(), 20u);
}

TEST_F(TabsFixture, RestoreForgetsBackSteps) {
  visit(page("customer-list"));
  visit(page("product-list"));
  TabsState parked = tabs.state();
  tabs.closeAll();
  tabs.restore(parked);
  EXPECT_EQ(ids(tabs), (QStringList{"customer-list", "product-list"}));
  EXPECT_FALSE(tabs.canStepBack());
}

TEST(TabsProviders, HistoryFollowsTheTabs) {
  ProviderContainer container;
  const std::shared_ptr<TabsController> tabs = container.read(tabsProvider);
  EXPECT_TRUE(container.read(tabHistoryProvider).recent.empty());
  tabs->open(page("customer-list"));
  ASSERT_EQ(container.read(tabHistoryProvider).recent.size(), 1u);
  EXPECT_EQ(container.read(tabHistoryProvider).recent.front().page.pageId, "customer-list");
  EXPECT_EQ(container.read(tabsProvider), tabs);  // one controller per scope
}

}  // namespace
}  // namespace tovra::app::shell
