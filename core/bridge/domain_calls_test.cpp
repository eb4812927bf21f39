// The bridge functions whose work is a domain rule, called through the
// library's synchronous entry as the app calls them: the answer frames and
// the error frame of a rule that fails. The rules themselves are tested in
// core/domain.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bridge/codec/codec.h"
#include "bridge/generated/records.h"
#include "core/bridge/tests/sync_frames.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge {
namespace {

// One synchronous call through the library's entry: the answer frame's kind
// byte (0 success) and its body.
using Frame = testing::SyncFrame;

template <class... Args>
Frame call(int32_t function_id, const Args&... args) {
  return testing::callSync(function_id, args...);
}

template <class T>
T answer(const Frame& frame) {
  EXPECT_EQ(frame.kind, 0);
  codec::Reader r(frame.body.data(), frame.body.size());
  T value = codec::read<T>(r);
  EXPECT_EQ(r.remaining(), 0u);
  return value;
}

// The text of an error frame (kind 1): an int32 byte count, then UTF-8.
std::string errorText(const Frame& frame) {
  EXPECT_EQ(frame.kind, 1);
  return frame.body.size() < 4 ? "<no text>" : std::string(frame.body.begin() + 4, frame.body.end());
}

TEST(PaletteBridgeCalls, AnswerThroughTheSynchronousEntry) {
  const std::vector<DomainPaletteCommand> commands = {
      {"sales:sales-orders", "sales:sales-orders", "Sales", "sales orders sales", std::nullopt},
      {"inventory:products", "inventory:products", "Inventory", "products inventory", std::nullopt},
  };
  EXPECT_EQ(answer<std::vector<int64_t>>(call(143, commands, std::string(" Sales "))), (std::vector<int64_t>{0}));
  EXPECT_EQ(answer<std::string>(call(207, std::string("sales"), std::string("Sales orders"),
                                     std::optional<std::string>())),
            "sales:sales-orders");
  EXPECT_EQ(answer<std::string>(call(242, std::string("Tea & Coffee"))), "tea-coffee");
  const auto shortcut = answer<std::optional<DomainShortcutDef>>(call(356, std::string("import-data")));
  ASSERT_TRUE(shortcut.has_value());
  EXPECT_EQ(shortcut->keys, "Mod+I");
  EXPECT_TRUE(shortcut->moduleCommand);
  EXPECT_EQ(answer<std::optional<DomainShortcutDef>>(call(356, std::string("nope"))), std::nullopt);
  EXPECT_EQ(answer<std::string>(call(357, std::string("Mod+N"), true)), "\u2318N");
}

TEST(SalesOrderListViewBridgeCall, NamesTheViewOrFailsWithAnErrorFrame) {
  constexpr int32_t kSalesOrderListViewFromQuery = 343;
  EXPECT_EQ(answer<std::string>(call(kSalesOrderListViewFromQuery, std::string("\"unpaid\""))), "unpaid");
  EXPECT_EQ(answer<std::string>(call(kSalesOrderListViewFromQuery, std::string("null"))), "all");
  const std::string text = errorText(call(kSalesOrderListViewFromQuery, std::string("\"unpaid")));
  EXPECT_NE(text.find("parse error"), std::string::npos) << text;
}

TEST(OnHandBridgeCall, SumsOrFailsWithAnErrorFrame) {
  constexpr int32_t kComputeOnHandByProduct = 105;
  const auto move = [](std::string product, std::string quantity) {
    return DomainOnHandMovement{std::move(product), "main", std::move(quantity), std::nullopt};
  };
  const auto totals = answer<std::vector<DomainOnHandTotal>>(
      call(kComputeOnHandByProduct, std::vector{move("p1", "5.0"), move("p1", "-2.5")}));
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].key, "p1");
  EXPECT_DOUBLE_EQ(totals[0].onHand, 2.5);
  const std::string text = errorText(call(kComputeOnHandByProduct, std::vector{move("p1", "abc")}));
  EXPECT_NE(text.find("parse error"), std::string::npos) << text;
}

}  // namespace
}  // namespace tovra::bridge
