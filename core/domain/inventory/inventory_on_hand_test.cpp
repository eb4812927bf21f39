// The on-hand sums per product.
#include "core/domain/inventory/inventory_on_hand.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tovra::domain {
namespace {

using Sums = Result<std::vector<DomainOnHandTotal>>;

Sums call(const std::vector<DomainOnHandMovement>& movements) { return compute_on_hand_by_product(movements); }

std::map<std::string, double> totals(const Sums& sums) {
  EXPECT_TRUE(sums) << sums.error().text();
  std::map<std::string, double> out;
  if (!sums) return out;
  for (const auto& total : *sums) {
    EXPECT_FALSE(out.contains(total.key)) << total.key << " twice";
    out[total.key] = total.onHand;
  }
  return out;
}

std::string errorText(const Sums& sums) {
  EXPECT_FALSE(sums);
  return sums ? "<no error>" : sums.error().text();
}

DomainOnHandMovement move(std::string product, std::string location, std::string quantity) {
  return DomainOnHandMovement{std::move(product), std::move(location), std::move(quantity), std::nullopt};
}

TEST(ComputeOnHandByProduct, SumsEveryLocationPerProduct) {
  EXPECT_TRUE(totals(call({})).empty());
  const auto got = totals(call({
      move("p1", "main", "5.0"),
      move("p1", "back", "-2.5"),
      move("p2", "main", "3.0"),
      move("p1", "main", "1e1"),
      move("p3", "main", "-0.0"),
  }));
  EXPECT_EQ(got, (std::map<std::string, double>{{"p1", 12.5}, {"p2", 3.0}, {"p3", 0.0}}));
}

TEST(ComputeOnHandByProduct, ReadsQuantitiesLeniently) {
  // Each quantity is JSON; a JSON text is read by its digits, "-" and ".".
  struct Case {
    const char* quantity;
    double expected;
  };
  const Case cases[] = {
      {"7", 7},           {"\"TZS 1,250.50\"", 1250.5}, {"\"1,5\"", 15},  {"\"1e3\"", 13},
      {"\"abc\"", 0},     {"\".5\"", 0.5},              {"\"-.5\"", -0.5}, {"\"5.\"", 5},
      {"\"1-2\"", 0},     {"\"1.2.3\"", 0},             {"\"-\"", 0},      {"null", 0},
      {"true", 0},        {"[1]", 0},                   {"{}", 0},
  };
  for (const Case& c : cases) {
    const auto got = totals(call({move("p", "l", c.quantity)}));
    ASSERT_EQ(got.size(), 1u) << c.quantity;
    EXPECT_DOUBLE_EQ(got.at("p"), c.expected) << c.quantity;
  }
}

TEST(ComputeOnHandByProduct, AQuantityThatIsNotJsonFailsTheWholeCall) {
  for (const char* bad : {"", "1,5", "abc", "{"}) {
    const std::string text = errorText(call({move("p1", "l", "1.0"), move("p2", "l", bad)}));
    EXPECT_NE(text.find("parse error"), std::string::npos) << bad << ": " << text;
  }
}

}  // namespace
}  // namespace tovra::domain
