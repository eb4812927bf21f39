#include "app/features/cloud/cloud_monitor_menu.h"

#include <gtest/gtest.h>

namespace tovra::app::features::cloud {
namespace {

const ui::TovraLocalizations& englishCatalogue() {
  static const auto c = ui::l10n(nullptr);
  return *c;
}

TEST(CloudMonitorMenu, ModuleOfEveryPageKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"dashboard", "general"},        {"activity", "general"},  {"orders", "sales"},
      {"pos", "sales"},                {"payments", "sales"},    {"purchases", "purchasing"},
      {"inventory", "inventory"},      {"movements", "inventory"}, {"sales-report", "reports"},
      {"inventory-report", "reports"}, {"devices", "cloud"},     {"support", "cloud"},
      {"nowhere", "general"},          {"", "general"},
  };
  for (const auto& [key, module] : cases) EXPECT_EQ(monitorModuleFor(key), module) << key;
  // Every entry of every module names a page with a title.
  for (const QString& module : monitorModuleIds()) {
    for (const auto& section : monitorMenuContent(module, std::nullopt, englishCatalogue(), {}).sections) {
      for (const auto& entry : section.actions) EXPECT_FALSE(monitorTitle(entry.id).isEmpty()) << entry.id.toStdString();
    }
  }
}

TEST(CloudMonitorMenu, CountsSignalsAndRows) {
  // Before the summary arrives: no counts, the empty note, no signal.
  const ui::TovraMenuContent loading = monitorMenuContent("sales", std::nullopt, englishCatalogue(), {});
  ASSERT_TRUE(loading.attention);
  for (const auto& row : loading.attention->rows) EXPECT_FALSE(row.count);
  EXPECT_EQ(loading.attention->emptyText, "Nothing is waiting for you.");
  for (const QString& m : monitorModuleIds()) EXPECT_EQ(monitorModuleSignal(m, std::nullopt), ui::TovraModuleSignal::none);

  const MonitorCounts counts = monitorAttentionCounts(nlohmann::json::parse(
      R"({"staleDevices":0,"activeOrders":2,"salesQueue":{"uninvoiced":1},"unpaidOrders":0,"openPos":0,"lowStock":3})"));
  ASSERT_TRUE(counts);
  struct {
    const char* module;
    ui::TovraModuleSignal signal;
  } expected[] = {{"general", ui::TovraModuleSignal::none},   {"sales", ui::TovraModuleSignal::waiting},
                 {"purchasing", ui::TovraModuleSignal::waiting}, {"inventory", ui::TovraModuleSignal::waiting},
                 {"reports", ui::TovraModuleSignal::none},   {"cloud", ui::TovraModuleSignal::none}};
  for (const auto& s : expected) EXPECT_EQ(monitorModuleSignal(s.module, counts), s.signal) << s.module;

  QStringList went;
  const auto go = [&](const QString& r) { went << r; };
  const ui::TovraMenuContent stock = monitorMenuContent("purchasing", counts, englishCatalogue(), go);
  ASSERT_EQ(stock.attention->rows.size(), 2u);
  const auto& below = stock.attention->rows[1];
  EXPECT_EQ(below.countKey, "below-reorder");
  EXPECT_EQ(below.label, "Below reorder");
  EXPECT_EQ(below.count, 3);
  EXPECT_TRUE(below.problem);
  below.onTap();
  const ui::TovraMenuContent sales = monitorMenuContent("sales", counts, englishCatalogue(), go);
  EXPECT_EQ(sales.attention->rows[0].label, "Open orders");
  sales.attention->rows[0].onTap();
  monitorMenuContent("cloud", counts, englishCatalogue(), go).sections[0].actions[0].onTap();  // Devices
  EXPECT_EQ(went, (QStringList{"/monitor/inventory", "/monitor/orders", "/monitor/devices"}));

  EXPECT_FALSE(monitorMenuContent("reports", counts, englishCatalogue(), go).attention);
  EXPECT_FALSE(monitorAttentionCounts(nlohmann::json::array()));
  EXPECT_EQ(monitorAttentionCounts(nlohmann::json::object())->at("open-orders"), 0);
}

TEST(CloudMonitorMenu, EntriesAndHints) {
  const ui::TovraMenuContent sales = monitorMenuContent("sales", std::nullopt, englishCatalogue(), {});
  ASSERT_EQ(sales.sections.size(), 2u);
  EXPECT_EQ(sales.sections[0].title, "Orders");
  const auto& pos = sales.sections[0].actions[1];
  EXPECT_EQ(pos.id, "pos");
  EXPECT_EQ(pos.label, "POS sales");
  EXPECT_EQ(pos.description, "Sales rung up on the tills");  // built in
  EXPECT_EQ(sales.sections[0].actions[0].description, "What customers have ordered");
  EXPECT_FALSE(sales.primary);
  EXPECT_TRUE(monitorMenuContent("nowhere", std::nullopt, englishCatalogue(), {}).empty());
  const auto modules = monitorModules(englishCatalogue(), std::nullopt);
  ASSERT_EQ(modules.size(), static_cast<std::size_t>(monitorModuleIds().size()));
  EXPECT_EQ(modules.front().label, "Home");
  EXPECT_EQ(modules.back().label, "Cloud");
}

TEST(CloudMonitorMenu, BottomBar) {
  EXPECT_EQ(monitorBottomNavAction("general", "orders"), (MonitorNavAction{"/monitor/dashboard", std::nullopt}));
  EXPECT_EQ(monitorBottomNavAction("more", "devices"), (MonitorNavAction{std::nullopt, "cloud"}));
  EXPECT_EQ(monitorBottomNavAction("inventory", "orders"), (MonitorNavAction{std::nullopt, "inventory"}));
}

}  // namespace
}  // namespace tovra::app::features::cloud
