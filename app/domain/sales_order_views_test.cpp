#include "app/domain/sales_order_views.h"

#include <gtest/gtest.h>

#include "app/domain/domain_calls.h"
#include "app/domain/online_orders.h"

namespace tovra::app::domain {
namespace {

namespace b = ::tovra::bridge;

// Rows as a caller holds them: a name plus the view row.
struct Row {
  std::string name;
  SalesOrderViewRow view;
};

std::vector<std::string> namesOf(const std::vector<Row>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.name);
  return names;
}

class SalesOrderViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // Till receipts are numbered "POS-..." in this test.
    calls->domainIsPosReceipt = [](const std::string& number, const std::string&) {
      return number.rfind("POS-", 0) == 0;
    };
  }
  DomainCallsOverride calls;
};

TEST_F(SalesOrderViews, EachViewKeepsItsRowsInOrder) {
  const std::vector<Row> rows = {
      {"open-unpaid", {"open", 0, 10, 0, "SO-1", std::nullopt, "none"}},
      {"draft-unpaid", {"draft", 0, 10, 0, "SO-2", std::nullopt, "none"}},
      {"open-paid", {"open", 10, 10, 0, "SO-3", std::nullopt, "backordered"}},
      {"open-receipt", {"open", 0, 10, 0, "POS-4", std::string("pos"), "none"}},
      {"open-zero", {"open", 0, 0, 0, "SO-5", std::nullopt, "ready"}},
      {"open-half-invoiced", {"open", 0, 10, 5, "SO-6", std::nullopt, "none"}},
      {"fulfilled-unpaid", {"fulfilled", 2, 10, 10, "SO-7", std::nullopt, "none"}},
      {"cancelled", {"cancelled", 0, 10, 0, "SO-8", std::nullopt, "backordered"}},
      {"void", {"void", 0, 10, 0, "SO-9", std::nullopt, "none"}},
  };
  struct Case {
    const char* view;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"unfulfilled", {"open-unpaid", "open-paid", "open-receipt", "open-zero", "open-half-invoiced"}},
      {"unpaid", {"open-unpaid", "open-receipt", "open-half-invoiced", "fulfilled-unpaid"}},
      {"uninvoiced", {"open-unpaid", "open-paid"}},
      {"backorders", {"open-paid", "open-zero", "cancelled"}},
      {"recent", {"open-unpaid", "draft-unpaid", "open-paid", "open-receipt", "open-zero"}},
      {"everything", namesOf(rows)},
      {"", namesOf(rows)},
  };
  for (const auto& c : cases) {
    const auto kept = applySalesOrderListView(rows, c.view, [](const Row& r) { return r.view; });
    EXPECT_EQ(namesOf(kept), c.kept) << c.view;
  }
  const std::vector<Row> three(rows.begin(), rows.begin() + 3);
  EXPECT_EQ(applySalesOrderListView(three, "recent", [](const Row& r) { return r.view; }).size(), 3u);
}

TEST_F(SalesOrderViews, CanInvoiceARowThatIsNotFullyInvoiced) {
  struct Case {
    SalesOrderViewRow row;
    bool can;
  };
  const Case cases[] = {
      {{"open", 0, 10, 5, "SO-1", std::nullopt, "none"}, true},
      {{"fulfilled", 0, 10, 0, "SO-1", std::nullopt, "none"}, true},
      {{"open", 0, 10, 10, "SO-1", std::nullopt, "none"}, false},
      {{"open", 0, 0, 0, "SO-1", std::nullopt, "none"}, false},
      {{"cancelled", 0, 10, 0, "SO-1", std::nullopt, "none"}, false},
      {{"open", 0, 10, 0, "POS-1", std::nullopt, "none"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canInvoiceSalesOrderRow(c.row), c.can)
        << c.row.status << " " << c.row.invoiced << "/" << c.row.total;
  }
}

TEST_F(SalesOrderViews, ViewFromQuerySendsTheQueryAsJson) {
  std::vector<std::string> sent;
  calls->domainSalesOrderListViewFromQuery = [&](const std::string& query) {
    sent.push_back(query);
    return std::string("unpaid");
  };
  EXPECT_EQ(salesOrderListViewFromQuery(std::string("un\"paid")), "unpaid");
  salesOrderListViewFromQuery(std::nullopt);
  EXPECT_EQ(sent, (std::vector<std::string>{R"("un\"paid")", "null"}));
}

TEST(OnlineOrders, RetailAnswersAreRememberedAndTheMemoIsBounded) {
  DomainCallsOverride calls;
  int asked = 0;
  std::optional<std::string> sentReference;
  calls->domainIsOnlineRetailOrder = [&](const std::string& number, const std::string&,
                                         const std::optional<std::string>& reference) {
    ++asked;
    sentReference = reference;
    return number == "WEB-1";
  };
  EXPECT_TRUE(isOnlineRetailOrder("WEB-1", "online", std::string("ref-1")));
  EXPECT_EQ(sentReference, "ref-1");
  EXPECT_TRUE(isOnlineRetailOrder("WEB-1", "online", std::string("ref-1")));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(isOnlineRetailOrder("WEB-1", "online"));  // another triple: asked again
  EXPECT_EQ(sentReference, std::nullopt);
  EXPECT_EQ(asked, 2);

  for (int i = static_cast<int>(onlineRetailCacheSize()); i < 50000; ++i)
    isOnlineRetailOrder("SO-" + std::to_string(i), "");
  EXPECT_EQ(onlineRetailCacheSize(), 50000u);
  isOnlineRetailOrder("WEB-1", "online", std::string("ref-1"));  // exactly 50,000: kept, answered from memory
  EXPECT_EQ(onlineRetailCacheSize(), 50000u);
  isOnlineRetailOrder("NEW-1", "");
  EXPECT_EQ(onlineRetailCacheSize(), 50001u);
  const int before = asked;
  EXPECT_TRUE(isOnlineRetailOrder("WEB-1", "online", std::string("ref-1")));  // 50,001: cleared, asked again
  EXPECT_EQ(asked, before + 1);
  EXPECT_EQ(onlineRetailCacheSize(), 1u);
}

TEST(OnlineOrders, StageSendsItemsAndTimesInWireOrder) {
  DomainCallsOverride calls;
  calls->domainOnlineOrderStage = [](const std::string& id, const std::string& channel,
                                     const std::string& status, const std::optional<std::string>& sent,
                                     const std::optional<std::string>& closed,
                                     const std::optional<std::string>& cancelled,
                                     const std::vector<b::DomainRestaurantKitchenItem>& items) {
    EXPECT_EQ(id, "RO-1");
    EXPECT_EQ(channel, "online");
    EXPECT_EQ(status, "open");
    EXPECT_EQ(sent, "2026-01-01T10:00:00Z");
    EXPECT_EQ(closed, std::nullopt);
    EXPECT_EQ(cancelled, "2026-01-01T11:00:00Z");
    EXPECT_EQ(items.at(0), (b::DomainRestaurantKitchenItem{"K1", "RO-1", "ready", std::nullopt}));
    return std::string("ready");
  };
  EXPECT_EQ(onlineOrderStage("RO-1", "online", "open", std::string("2026-01-01T10:00:00Z"), std::nullopt,
                             std::string("2026-01-01T11:00:00Z"), {{"K1", "RO-1", "ready", std::nullopt}}),
            "ready");
}

}  // namespace
}  // namespace tovra::app::domain
