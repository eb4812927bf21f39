#include "app/shell/page_registry.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>
#include <stdexcept>

namespace tovra::app::shell {
namespace {

TEST(PageRegistry, PagesAreUniqueAndRoutablePagesLeaveOutListViews) {
  ASSERT_FALSE(tovraPages().empty());
  std::set<QString> ids;
  std::size_t withoutQuery = 0;
  for (const TovraPage& page : tovraPages()) {
    EXPECT_TRUE(ids.insert(page.pageId).second) << page.pageId.toStdString();
    EXPECT_TRUE(page.path.startsWith("/app/")) << page.path.toStdString();
    if (!page.path.contains('?')) ++withoutQuery;
  }
  const auto routable = routablePages();
  EXPECT_EQ(routable.size(), withoutQuery);
  for (const TovraPage* page : routable) EXPECT_FALSE(page->path.contains('?'));
  // Every record route belongs to a registered page and has one ":id" segment.
  std::set<QString> patterns;
  for (const TovraDetailRoute& route : tovraDetailRoutes()) {
    EXPECT_TRUE(patterns.insert(route.pattern).second) << route.pattern.toStdString();
    EXPECT_NE(tovraPageById(route.pageId), nullptr) << route.pattern.toStdString();
    EXPECT_EQ(route.pattern.split('/').count(QStringLiteral(":id")), 1) << route.pattern.toStdString();
  }
  ASSERT_NE(tovraPageById("homepage"), nullptr);
  EXPECT_EQ(tovraPageById("homepage")->path, "/app/home");
  EXPECT_EQ(tovraPageById("no-such-page"), nullptr);
}

TEST(PageRegistry, LookupsByPathAndQuery) {
  struct Case {
    const char* pageId;
    const char* location;
    const char* expected;
  };
  const Case cases[] = {
      {"sales-order-list-all", "/app/sales/orders?view=recent", "sales-order-list-recent"},
      {"sales-order-list-all", "/app/sales/orders?view=nothing", "sales-order-list-all"},
      {"sales-order-list-all", "/app/sales/orders?view=unpaid&page=2", "sales-order-list-all"},
      {"sales-order-list-all", "/app/sales/orders", "sales-order-list-all"},
      {"sales-order-list-all", "/app/sales/orders?", "sales-order-list-all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(routedPage(*tovraPageById(c.pageId), c.location).pageId, c.expected) << c.location;
  }
  EXPECT_EQ(tovraPageForPath("/app/sales/orders?view=unpaid")->pageId, "sales-order-list-unpaid");
  EXPECT_EQ(tovraPageForPath("/app/sales/orders")->pageId, "sales-order-list-all");
  EXPECT_EQ(tovraPageForPath("/app/sales/orders/"), nullptr);
}

TEST(PageRegistry, InitialRoute) {
  EXPECT_EQ(resolveInitialRoute(std::nullopt), "/app/home");
  EXPECT_EQ(resolveInitialRoute(QString("")), "/app/home");
  EXPECT_EQ(resolveInitialRoute(QString("/app/sales/orders")), "/app/sales/orders");
  EXPECT_EQ(resolveInitialRoute(QString(" /x ")), " /x ");  // used unchanged
}

TEST(PageRegistry, FlatMenusOfModules) {
  const auto sales = flattenModuleMenu(moduleMenuSpec("sales"));
  ASSERT_GE(sales.size(), 2u);
  EXPECT_EQ(sales[0], (TovraFlatMenuRecord{"Orders", "Sales orders", "receipt-long", "sales-order-list-all"}));
  EXPECT_EQ(sales[1], (TovraFlatMenuRecord{"Orders", "New sales order", kCreateIcon, "new-sales-order"}));
  int newSalesOrder = 0;
  for (const auto& record : sales) newSalesOrder += record.pageId == "new-sales-order" ? 1 : 0;
  EXPECT_EQ(newSalesOrder, 1);  // the primary action "New sale" adds nothing
  // The attention records come last, under "Needs attention".
  EXPECT_EQ(sales.back(), (TovraFlatMenuRecord{kNeedsAttentionGroup, "New online orders", kAttentionIcon,
                                               "online-orders"}));

  const auto general = flattenModuleMenu(moduleMenuSpec("general"));
  ASSERT_EQ(general.size(), 1u);  // no getting-started, no approvals (no target)
  EXPECT_EQ(general[0].pageId, "homepage");

  const auto reports = flattenModuleMenu(moduleMenuSpec("reports"));
  EXPECT_EQ(reports.back(), (TovraFlatMenuRecord{"How are sales?", "All reports", kGoToIcon, "reports-home"}));

  for (const auto& [module, records] : tovraMenu()) {
    for (const auto& record : records) {
      EXPECT_NE(record.pageId, "getting-started");
      EXPECT_NE(tovraPageById(record.pageId), nullptr) << module.toStdString() << " " << record.pageId.toStdString();
    }
  }
  EXPECT_TRUE(flattenModuleMenu(moduleMenuSpec("unknown")).empty());
}

TEST(PageRegistry, MenuPlacementOfOnlineOrders) {
  struct Case {
    const char* module;
    const char* page;
    bool restaurant;
    bool shows;
  };
  const Case cases[] = {
      {"sales", "online-orders", true, false},      {"restaurant", "online-orders", true, true},
      {"sales", "online-orders", false, true},      {"restaurant", "online-orders", false, false},
      {"sales", "customer-list", true, true},       {"restaurant", "restaurant-tables", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menuShowsPage(c.module, c.page, c.restaurant), c.shows) << c.module << " " << c.restaurant;
  }
}

TEST(PageRegistry, DesignRouteIdAndSalesOrderRoute) {
  EXPECT_EQ(designRouteTarget(QString("d%201%40preview")), (DesignRouteTarget{"d 1", "preview"}));
  EXPECT_EQ(designRouteTarget(QString("d1")), (DesignRouteTarget{"d1", "design"}));
  EXPECT_EQ(designRouteTarget(QString("d1@a@b")), (DesignRouteTarget{"d1", "a@b"}));
  EXPECT_EQ(designRouteTarget(std::nullopt), (DesignRouteTarget{"", "design"}));

  EXPECT_EQ(salesOrderPageView(std::nullopt, false, std::nullopt), SalesOrderPageView::empty);
  EXPECT_EQ(salesOrderPageView(QString("o1"), true, std::nullopt), SalesOrderPageView::progress);
  EXPECT_EQ(salesOrderPageView(QString("o1"), true, QString("open")), SalesOrderPageView::documentPage);
  EXPECT_EQ(salesOrderPageView(QString("o1"), false, QString("draft")), SalesOrderPageView::form);
  EXPECT_EQ(salesOrderPageView(QString("o1"), false, std::nullopt), SalesOrderPageView::form);
}

TEST(PageRegistry, RecordTabHandleRefusesToBuild) {
  const TovraPage record = recordTabPage("edit-order-1", "/app/sales/orders/1", "1");
  try {
    record.buildScreen();
    FAIL() << "a record handle built a screen";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), kRecordHandleError);
  }
}

}  // namespace
}  // namespace tovra::app::shell
