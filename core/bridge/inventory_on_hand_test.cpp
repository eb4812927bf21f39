// The on-hand sums per product, called through the library's synchronous
// entry as the app calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bridge/codec/codec.h"
#include "bridge/generated/records.h"
#include "core/bridge/handler.h"
#include "core/bridge/tests/sync_frames.h"
#include "core/bridge/tovra_bridge.h"

namespace tovra::bridge {
namespace {

constexpr int32_t kComputeOnHandByProduct = 105;

using Frame = testing::SyncFrame;

Frame call(const std::vector<DomainOnHandMovement>& movements) {
  return testing::callSync(kComputeOnHandByProduct, movements);
}

std::map<std::string, double> totals(const Frame& frame) {
  EXPECT_EQ(frame.kind, 0);
  codec::Reader r(frame.body.data(), frame.body.size());
  std::map<std::string, double> out;
  for (const auto& total : codec::read<std::vector<DomainOnHandTotal>>(r)) {
    EXPECT_FALSE(out.contains(total.key)) << total.key << " twice";
    out[total.key] = total.onHand;
  }
  EXPECT_EQ(r.remaining(), 0u);
  return out;
}

std::string errorText(const Frame& frame) {
  EXPECT_EQ(frame.kind, 1);
  if (frame.body.size() < 4) return "<no text>";
  return std::string(frame.body.begin() + 4, frame.body.end());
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
}  // namespace tovra::bridge
