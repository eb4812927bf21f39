#include "app/features/navigation/menu_attention.h"

#include <gtest/gtest.h>

namespace tovra::app::features::navigation {
namespace {

MenuGates owner() {
  MenuGates g;
  g.role = QStringLiteral("owner");
  g.roleCatalog = [](const QString&, const QString&) { return true; };
  return g;
}

bool has(const AttentionCounts& counts, const char* key) {
  for (const auto& [k, v] : counts) {
    if (k == QLatin1String(key)) return true;
  }
  return false;
}

std::optional<int> countOf(const AttentionCounts& counts, const char* key) {
  for (const auto& [k, v] : counts) {
    if (k == QLatin1String(key)) return v;
  }
  return -1;
}

TovraModuleSignal signalOf(const char* module, const AttentionCounts& counts, bool restaurant) {
  return moduleSignal(module, shell::moduleMenuSpec(module), counts, restaurant);
}

TEST(ModuleSignal, ByCase) {
  struct Case {
    const char* name;
    const char* module;
    AttentionCounts counts;
    bool restaurant;
    TovraModuleSignal expected;
  };
  const std::vector<Case> cases = {
      {"nothing waits", "purchasing", {}, false, TovraModuleSignal::none},
      {"a problem item outside options only waits", "purchasing", {{"below-reorder", 4}}, false,
       TovraModuleSignal::waiting},
      {"sync problems make options wrong", "options", {{"sync-problems", 1}}, false, TovraModuleSignal::wrong},
      {"zero is nothing", "options", {{"sync-problems", 0}}, false, TovraModuleSignal::none},
      {"loading counts are nothing", "sales", {{"to-fulfil", std::nullopt}}, false, TovraModuleSignal::none},
      {"online orders mark sales while the restaurant is off", "sales", {{"online-orders", 2}}, false,
       TovraModuleSignal::waiting},
      {"not the restaurant while off", "restaurant", {{"online-orders", 2}}, false, TovraModuleSignal::none},
      {"the restaurant while on", "restaurant", {{"online-orders", 2}}, true, TovraModuleSignal::waiting},
      {"not sales while on", "sales", {{"online-orders", 2}}, true, TovraModuleSignal::none},
      {"approvals wait on home", "general", {{"approvals", 1}}, false, TovraModuleSignal::waiting},
  };
  for (const Case& c : cases) EXPECT_EQ(signalOf(c.module, c.counts, c.restaurant), c.expected) << c.name;
  EXPECT_EQ(moduleSignals({}, false).size(), 8u);
}

TEST(AttentionCounts, KeysFollowWhatTheUserCanSee) {
  AttentionSources s;
  s.userSignedIn = true;
  s.salesOrdersInView = [](const QString& view) -> std::optional<int> {
    return view == QLatin1String("unpaid") ? 5 : 1;
  };
  s.purchaseOrdersToReceive = [] { return std::optional<int>(2); };
  s.productsBelowReorder = [] { return std::optional<int>(3); };
  s.lastSyncFailed = true;

  const AttentionCounts hub = computeAttentionCounts(owner(), s);
  EXPECT_EQ(countOf(hub, "awaiting-payment"), 5);
  EXPECT_EQ(countOf(hub, "deliveries"), 2);
  EXPECT_EQ(countOf(hub, "sync-problems"), 1);  // a failed last sync alone
  EXPECT_EQ(countOf(hub, "approvals"), std::nullopt);  // signed in on the hub, still loading
  EXPECT_FALSE(has(hub, "requests"));  // no requisitions permission
  EXPECT_FALSE(has(hub, "bills-open"));  // restaurant off
  EXPECT_EQ(hub.front().first, "to-fulfil");  // computing order

  MenuGates peer = owner();
  peer.seat = shell::MenuSeat::peer;
  const AttentionCounts till = computeAttentionCounts(peer, s);
  for (const char* key : {"approvals", "sync-problems", "deliveries"}) EXPECT_FALSE(has(till, key)) << key;

  MenuGates simple = owner();
  simple.simpleMode = true;
  const AttentionCounts retail = computeAttentionCounts(simple, s);
  for (const char* key : {"deliveries", "below-reorder", "sync-problems"}) EXPECT_FALSE(has(retail, key)) << key;

  // Nobody may see anything: no keys at all, and no source is asked.
  AttentionSources strict = s;
  strict.salesOrdersInView = [](const QString&) -> std::optional<int> {
    ADD_FAILURE() << "sales orders read without a visible page";
    return 0;
  };
  strict.userSignedIn = false;
  EXPECT_TRUE(computeAttentionCounts(MenuGates{}, strict).empty());
}

TEST(AttentionCounts, RestaurantKeysReadTheFloorOnce) {
  MenuGates g = owner();
  g.restaurantEnabled = true;
  AttentionSources s;
  int reads = 0;
  s.restaurantFloor = [&] {
    ++reads;
    return AttentionSources::Floor{2, 7, 1};
  };
  const AttentionCounts counts = computeAttentionCounts(g, s);
  EXPECT_EQ(countOf(counts, "bills-open"), 2);
  EXPECT_EQ(countOf(counts, "tickets-waiting"), 7);
  EXPECT_EQ(countOf(counts, "bookings-today"), 1);
  EXPECT_EQ(reads, 1);
}

TEST(PurchaseOrdersToReceive, DeletedLinesDoNotCount) {
  const std::vector<PurchaseOrderRow> orders = {{"po1", "sent"}, {"po2", "sent"}, {"po3", "received"}};
  const std::vector<PurchaseOrderLineRow> lines = {
      {"po1", "p", 5, 2, false}, {"po2", "p", 5, 0, true}, {"po3", "p", 5, 5, false}};
  std::vector<std::size_t> seen;
  const CanReceive rule = [&](const std::vector<PurchaseOrderLineProgress>& l, const QString& status) {
    seen.push_back(l.size());
    if (status != QLatin1String("sent") || l.empty()) return false;
    for (const auto& line : l) {
      if (line.received < line.ordered) return true;
    }
    return false;
  };
  EXPECT_EQ(purchaseOrdersToReceive(orders, lines, rule), 1);
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0, 1}));  // po2 is judged with no lines
}

TEST(SeatedTables, OnlyWhileTheRestaurantRunsWithTables) {
  EXPECT_EQ(seatedTables(true, {true, false, true}), std::make_pair(2, 3));
  EXPECT_EQ(seatedTables(true, {}), std::nullopt);
  EXPECT_EQ(seatedTables(false, {true}), std::nullopt);
}

}  // namespace
}  // namespace tovra::app::features::navigation
