#include "app/native/records/quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tovra::app::native {
namespace {

TEST(Quantities, BaseQuantityIgnoresUnusableFactors) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double quantity;
    std::optional<double> factor;
    double out;
  } cases[] = {
      {3, 12.0, 36}, {3, 0.5, 1.5}, {3, std::nullopt, 3}, {3, 0.0, 3}, {3, -2.0, 3}, {3, nan, 3}, {3, inf, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(baseQuantity(c.quantity, c.factor), c.out);
  EXPECT_EQ(presentText(""), std::nullopt);
  EXPECT_EQ(presentText("loc-1"), "loc-1");
}

TEST(Quantities, PurchaseLineProgressIsClamped) {
  using P = bridge::DomainPurchaseOrderLineProgress;
  EXPECT_EQ(purchaseLineProgress("p", 10, 4), (P{"p", 10, 4}));
  EXPECT_EQ(purchaseLineProgress("p", 10, 12), (P{"p", 10, 10}));
  EXPECT_EQ(purchaseLineProgress("p", 10, -1), (P{"p", 10, 0}));
  EXPECT_EQ(purchaseLineProgress("p", 10, std::nan("")), (P{"p", 10, 0}));
  EXPECT_EQ(purchaseLineProgress("p", 0, 3), std::nullopt);
  EXPECT_EQ(purchaseLineProgress("p", -2, 0), std::nullopt);
  EXPECT_EQ(purchaseLineProgress("p", std::nan(""), 0), std::nullopt);
}

TEST(Quantities, ResultListsBecomeMapsLaterKeyWins) {
  auto byLine = quantitiesByLine({{"l1", 1}, {"l2", 2}, {"l1", 5}});
  EXPECT_EQ(byLine, (std::map<std::string, double>{{"l1", 5}, {"l2", 2}}));
  EXPECT_TRUE(quantitiesByProduct({}).empty());
  EXPECT_EQ(quantitiesByProduct({{"p", 1.5}}).at("p"), 1.5);
}

TEST(Quantities, AppliedTendersPairWithPayingTenders) {
  // The till's tenders: a blank one, cash, a NaN, card; two were applied.
  auto pairs = pairAppliedTenders({0, 50, std::nan(""), 20}, 2);
  EXPECT_EQ(pairs, (std::vector<std::optional<size_t>>{1, 3}));
  // More applied tenders than paying ones: the rest have no partner.
  EXPECT_EQ(pairAppliedTenders({5}, 2), (std::vector<std::optional<size_t>>{0, std::nullopt}));
  EXPECT_TRUE(pairAppliedTenders({5, 6}, 0).empty());
}

}  // namespace
}  // namespace tovra::app::native
