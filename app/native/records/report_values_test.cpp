#include "app/native/records/report_values.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace tovra::app::native {
namespace {

QJsonObject object(const char* text) { return QJsonDocument::fromJson(text).object(); }

TEST(ReportValues, CostingOverviewGetters) {
  CostingOverview o{
      object(R"({"valueNow":12.5,"products":3.9,"lotsOnHand":"4","openingLots":-2.5,"since":"2026-01-01"})")};
  EXPECT_EQ(o.valueNow(), 12.5);
  EXPECT_EQ(o.products(), 3);
  EXPECT_EQ(o.lotsOnHand(), 0);
  EXPECT_EQ(o.openingLots(), -2);
  EXPECT_EQ(o.openingLotsWithStock(), 0);
  EXPECT_EQ(o.since(), "2026-01-01");
  CostingOverview empty;
  EXPECT_EQ(empty.valueNow(), 0);
  EXPECT_FALSE(empty.since());
}

TEST(ReportValues, CostingMethodOnADate) {
  CostingSettings s{
      {{"fifo", std::nullopt}, {"average", "2026-03-01"}, {"fifo", "2026-06-01"}}, true, 5, false};
  struct Case {
    const char* date;
    const char* method;
  } cases[] = {
      {"2026-01-15", "fifo"},
      {"2026-03-01", "average"},  // a period starting on the day applies
      {"2026-03-01T23:59:00Z", "average"},
      {"2026-05-31", "average"},
      {"2026-06-01", "fifo"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.methodOn(c.date), c.method) << c.date;
  // Even the first period starts later: its method still answers.
  CostingSettings late{{{"average", "2027-01-01"}}, false, 0, false};
  EXPECT_EQ(late.methodOn("2026-01-01"), "average");
  EXPECT_EQ(CostingSettings{}.methodOn("2026-01-01"), "fifo");

  EXPECT_EQ(s.lotsBegan(), std::nullopt);
  EXPECT_EQ(late.lotsBegan(), "2027-01-01");
  EXPECT_EQ(CostingSettings{}.lotsBegan(), std::nullopt);

  CostingSettings changed = s.copyWith(std::nullopt, 10.0, true);
  EXPECT_EQ(changed.periods, s.periods);
  EXPECT_TRUE(changed.suggestPrices);
  EXPECT_EQ(changed.roundTo, 10);
  EXPECT_TRUE(changed.suggestLower);
  EXPECT_EQ(
      late.toJson(),
      R"({"periods":[{"method":"average","from":"2027-01-01"}],"suggestPrices":false,"roundTo":0.0,"suggestLower":false})");
}

TEST(ReportValues, DashboardRequestWritesOnlyWhatApplies) {
  EXPECT_EQ(DashboardReportsRequest{}.toJson(), "{}");
  DashboardReportsRequest r{DateRange{"2026-01-01", "2026-01-31"},
                            DateRange{"2025-12-01", "2025-12-31"},
                            {"so-1", "so\"2"},
                            "2026-01-31"};
  EXPECT_EQ(
      r.toJson(),
      R"({"window":{"from":"2026-01-01","to":"2026-01-31"},"prior":{"from":"2025-12-01","to":"2025-12-31"},)"
      R"("priorExcludedOrderIds":["so-1","so\"2"],"asOfDate":"2026-01-31"})");
  DashboardReportsRequest asOf;
  asOf.asOfDate = "2026-02-01";
  EXPECT_EQ(asOf.toJson(), R"({"asOfDate":"2026-02-01"})");
}

TEST(ReportValues, SupplierSummaryNeedsItsFirstFiveKeys) {
  auto s = SupplierAccountSummary::fromJson(object(
      R"({"documentCount":4,"openPurchaseOrders":1,"outstandingBalance":250.5,"paymentsMade":100,"totalPurchases":350.5,"supplierOwes":null})"));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(*s, (SupplierAccountSummary{4, 1, 250.5, 100, 350.5, 0, 0}));
  EXPECT_EQ(s->toJson(),
            R"({"documentCount":4,"openPurchaseOrders":1,"outstandingBalance":250.5,"paymentsMade":100.0,)"
            R"("totalPurchases":350.5,"returnsCredited":0.0,"supplierOwes":0.0})");

  for (
      const char* broken : {
          R"({"openPurchaseOrders":1,"outstandingBalance":1,"paymentsMade":1,"totalPurchases":1})",
          R"({"documentCount":1.5,"openPurchaseOrders":1,"outstandingBalance":1,"paymentsMade":1,"totalPurchases":1})",
          R"({"documentCount":1,"openPurchaseOrders":1,"outstandingBalance":"1","paymentsMade":1,"totalPurchases":1})",
          R"({"documentCount":1,"openPurchaseOrders":1,"outstandingBalance":1,"paymentsMade":1,"totalPurchases":1,"returnsCredited":"x"})",
      })
    EXPECT_FALSE(SupplierAccountSummary::fromJson(object(broken))) << broken;
}

TEST(ReportValues, LoyaltyRedemptionPlanJson) {
  auto plan = LoyaltyRedemptionPlan::from({200, 20, ""});
  EXPECT_FALSE(plan.message);
  EXPECT_EQ(plan.toJson(), R"({"points":200.0,"amount":20.0,"message":null})");
  EXPECT_EQ(LoyaltyRedemptionPlan::from({50, 5.5, "Capped at 50"}).toJson(),
            R"({"points":50.0,"amount":5.5,"message":"Capped at 50"})");
}

}  // namespace
}  // namespace tovra::app::native
