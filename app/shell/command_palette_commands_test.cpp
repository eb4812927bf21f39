#include "app/shell/command_palette_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/shell/command_palette_test_native.h"

namespace tovra::app::shell {
namespace {

using testing::allPagesGates;
using testing::FakePaletteNative;

std::shared_ptr<const ui::TovraLocalizations> english() { return ui::lookupTovraLocalizations({QStringLiteral("en"), {}, {}}); }
std::shared_ptr<const ui::TovraLocalizations> swahili() { return ui::lookupTovraLocalizations({QStringLiteral("sw"), {}, {}}); }

QStringList idsOf(const std::vector<AppPaletteCommand>& commands) {
  QStringList ids;
  for (const auto& c : commands) ids << c.command.id + QLatin1Char('=') + c.pageId;
  return ids;
}

const AppPaletteCommand* byId(const std::vector<AppPaletteCommand>& commands, const QString& id) {
  for (const auto& c : commands) {
    if (c.command.id == id) return &c;
  }
  return nullptr;
}

TEST(PaletteCommands, EveryReachablePageGivesOneCommandPerModuleInMenuOrder) {
  FakePaletteNative native;
  const auto commands = buildPaletteCommands(allPagesGates(), *english());
  const QStringList expected = {
      "general:dashboard=homepage",
      "sales:sales-orders=sales-order-list-all", "sales:new-sales-order=new-sales-order",
      "sales:quotes=sales-quote-list", "sales:new-quote=sales-quote", "sales:invoices=invoice-list",
      "sales:shipments=sales-shipments", "sales:returns=sales-returns", "sales:customers=customer-list",
      "sales:new-customer=new-customer", "sales:price-lists=price-lists", "sales:payments-received=customer-payments",
      "sales:record-payment=customer-payment", "sales:statements=customer-statement",
      "sales:who-owes-you=receivables-aging", "sales:to-fulfil=sales-order-list-unfulfilled",
      "sales:to-invoice=sales-order-list-uninvoiced", "sales:awaiting-payment=sales-order-list-unpaid",
      "sales:new-online-orders=online-orders",
      "purchasing:purchase-orders=purchase-order-list", "purchasing:new-purchase-order=new-purchase-order",
      "purchasing:stock-requests=requisitions", "purchasing:new-stock-request=new-requisition",
      "purchasing:receive-delivery=receive-stock", "purchasing:returns-to-supplier=purchase-returns",
      "purchasing:suppliers=supplier-list", "purchasing:new-supplier=new-supplier",
      "purchasing:payments-made=supplier-payments", "purchasing:pay-supplier=supplier-payment",
      "purchasing:statements=supplier-statement", "purchasing:what-you-owe=payables-aging",
      "purchasing:below-reorder=reorder-stock",
      "inventory:products=product-list", "inventory:new-product=new-product",
      "inventory:categories=product-category-list", "inventory:assemblies=assembly-list",
      "inventory:make-build=assembly-build", "inventory:build-history=assembly-history",
      "inventory:stock-movements=stock-movement-list", "inventory:count-stock=stock-count",
      "inventory:transfer-stock=stock-transfer", "inventory:locations=location-list",
      "inventory:bins=sublocation-list", "inventory:adjust-stock=stock-adjustment",
      "inventory:below-reorder=reorder-stock",
      "restaurant:tables=restaurant-tables", "restaurant:kitchen-display=restaurant-kitchen",
      "restaurant:prep-board=restaurant-prep", "restaurant:reservations=restaurant-reservations",
      "restaurant:online-orders=online-orders",
      "expenses:expenses=expenses", "expenses:record-expense=new-expense",
      "reports:sales=sales-reports", "reports:customers=customer-reports", "reports:salespeople=employee-reports",
      "reports:inventory=inventory-reports", "reports:stock-value=stock-value",
      "reports:purchasing=purchasing-reports", "reports:financial=financial-reports",
      "reports:expenses-and-performance=expense-report", "reports:shift-report=shift-report",
      "reports:tax-return=tax-return", "reports:all-reports=reports-home",
      "options:settings=settings", "options:users-and-roles=users", "options:import=import-data",
      "options:export=export-data", "options:backup=backup", "options:cloud=cloud-dashboard",
      "options:sync-status=sync-status", "options:lan-hosting=lan-hosting", "options:help-center=help",
      "options:support=support", "options:audit-log=audit-log"};
  EXPECT_EQ(idsOf(commands), expected);

  const AppPaletteCommand* order = byId(commands, QStringLiteral("sales:new-sales-order"));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->command.title, QStringLiteral("New sales order"));
  EXPECT_EQ(order->command.section, QStringLiteral("Sell"));
  EXPECT_EQ(order->command.shortcut, QStringLiteral("Ctrl+N"));
  EXPECT_EQ(order->command.searchText, QStringLiteral("sell orders orders new sales order new sales order"));
  EXPECT_FALSE(order->settingsKey);
  EXPECT_TRUE(byId(commands, QStringLiteral("sales:to-fulfil"))->command.searchText.contains("needs attention"));
  EXPECT_EQ(byId(commands, QStringLiteral("options:export"))->command.shortcut, QStringLiteral("Ctrl+E"));
  EXPECT_FALSE(byId(commands, QStringLiteral("sales:quotes"))->command.shortcut);
}

TEST(PaletteCommands, AccessIsDeniedByDefault) {
  FakePaletteNative native;
  struct Case {
    const char* name;
    std::optional<QString> role;
    bool catalogue;
  };
  for (const Case& c : {Case{"no role", std::nullopt, true}, Case{"empty role", QString(), true},
                        Case{"unknown role", QStringLiteral("intruder"), true},
                        Case{"no catalogue", QStringLiteral("owner"), false}}) {
    MenuGates gates;
    gates.restaurantEnabled = true;
    gates.role = c.role;
    if (c.catalogue) gates.roleCatalog = [](const QString& role, const QString&) { return role == "owner"; };
    // Only the pages that every user may open are offered.
    EXPECT_EQ(idsOf(buildPaletteCommands(gates, *english())),
              (QStringList{"options:help-center=help", "options:support=support"}))
        << c.name;
    EXPECT_TRUE(buildSettingsPaletteCommands(gates, {{QStringLiteral("k"), SettingsTab::business, "T", {}, {}}},
                                             *english())
                    .empty())
        << c.name;
  }
}

TEST(PaletteCommands, GatesDecideModulesAndSeatLabels) {
  FakePaletteNative native;
  // The restaurant module only while the restaurant runs.
  const auto noRestaurant = buildPaletteCommands(allPagesGates(MenuSeat::hub, false), *english());
  for (const auto& c : noRestaurant) EXPECT_FALSE(c.command.id.startsWith("restaurant:")) << c.command.id.toStdString();

  // A role granted one page of a module sees that module with that page only.
  MenuGates gates = allPagesGates();
  gates.roleCatalog = [](const QString&, const QString& page) { return page == "customer-list"; };
  EXPECT_EQ(idsOf(buildPaletteCommands(gates, *english())),
            (QStringList{"sales:customers=customer-list", "options:help-center=help", "options:support=support"}));

  // On a joined till the LAN hosting entry is "This hub".
  const auto peer = buildPaletteCommands(allPagesGates(MenuSeat::peer), *english());
  const AppPaletteCommand* hub = byId(peer, QStringLiteral("options:lan-hosting"));
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->command.title, QStringLiteral("This hub"));
  EXPECT_TRUE(hub->command.searchText.contains("this hub"));
  EXPECT_EQ(byId(peer, QStringLiteral("options:settings")), nullptr);  // hub-only page
}

TEST(PaletteCommands, SwahiliKeepsEnglishSearchWords) {
  FakePaletteNative native;
  const auto commands = buildPaletteCommands(allPagesGates(), *swahili());
  const AppPaletteCommand* order = byId(commands, QStringLiteral("sales:new-sales-order"));
  ASSERT_NE(order, nullptr);
  EXPECT_NE(order->command.section, QStringLiteral("Sell"));
  EXPECT_TRUE(order->command.searchText.startsWith("sell orders"));
  EXPECT_FALSE(filterCommands(commands, QStringLiteral("new sales")).empty());
}

TEST(PaletteCommands, SettingsCommandsCarryKeySectionAndDetail) {
  FakePaletteNative native;
  const std::vector<SettingsSearchEntry> index = {
      {QStringLiteral("receipt-footer"), SettingsTab::sales, QStringLiteral("Receipt footer"),
       QStringLiteral("Receipts"), {QStringLiteral("footer"), QStringLiteral("risiti")}},
      {QStringLiteral("receipts"), SettingsTab::sales, QStringLiteral("Receipts"), QStringLiteral("Receipts"), {}},
      {QStringLiteral("backup-now"), SettingsTab::backup, QStringLiteral("Back up now"), std::nullopt, {}},
  };
  const auto commands = buildSettingsPaletteCommands(allPagesGates(), index, *english());
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].command.id, QStringLiteral("settings:receipt-footer"));
  EXPECT_EQ(commands[0].pageId, QStringLiteral("settings"));
  EXPECT_EQ(commands[0].settingsKey, QStringLiteral("receipt-footer"));
  EXPECT_EQ(commands[0].command.section, QStringLiteral("Settings"));
  EXPECT_EQ(commands[0].detail, QStringLiteral("Sales & POS › Receipts"));
  EXPECT_EQ(commands[0].command.searchText,
            QStringLiteral("receipt footer receipts sales & pos settings footer risiti"));
  EXPECT_FALSE(commands[0].command.shortcut);
  EXPECT_EQ(commands[1].detail, QStringLiteral("Sales & POS"));  // card title equals the title
  EXPECT_EQ(commands[2].detail, QStringLiteral("Backup & restore"));
  EXPECT_NE(commands[0].icon, commands[2].icon);

  const auto sw = buildSettingsPaletteCommands(allPagesGates(), index, *swahili());
  for (const auto& c : sw) EXPECT_EQ(c.command.section, QStringLiteral("Mipangilio"));
  EXPECT_EQ(filterCommands(sw, QStringLiteral("mipangilio")).size(), 3u);

  // The index is not even asked when the settings page is out of reach.
  bool asked = false;
  MenuGates noSettings = allPagesGates();
  noSettings.roleCatalog = [](const QString&, const QString& page) { return page != "settings"; };
  EXPECT_TRUE(buildSettingsPaletteCommands(noSettings, false, *english(), false,
                                           [&](const ui::TovraLocalizations&, bool, bool) {
                                             asked = true;
                                             return index;
                                           })
                  .empty());
  EXPECT_FALSE(asked);
}

TEST(PaletteCommands, FilterKeepsTheNativeOrderAndIgnoresStrayIndices) {
  PaletteNative native;
  native.filterIndices = [](const std::vector<bridge::DomainPaletteCommand>& commands, const std::string& query) {
    EXPECT_EQ(query, "  Ord ");  // the query reaches the native side as typed
    EXPECT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].searchText, "b words");
    return std::vector<std::int64_t>{2, 0, 7, -1};
  };
  const PaletteNative previous = setPaletteNative(native);
  std::vector<AppPaletteCommand> commands(3);
  commands[0].command = {"a", "A", "S", "a words", std::nullopt};
  commands[1].command = {"b", "B", "S", "b words", std::nullopt};
  commands[2].command = {"c", "C", "S", "c words", QStringLiteral("Ctrl+N")};
  const auto filtered = filterCommands(commands, QStringLiteral("  Ord "));
  setPaletteNative(previous);
  ASSERT_EQ(filtered.size(), 2u);
  EXPECT_EQ(filtered[0].command.id, QStringLiteral("c"));
  EXPECT_EQ(filtered[1].command.id, QStringLiteral("a"));
}

TEST(PaletteCommands, ShortcutLookup) {
  FakePaletteNative native;
  EXPECT_EQ(shortcutById(QStringLiteral("command-palette")).keys, QStringLiteral("Mod+K"));
  EXPECT_EQ(shortcutDisplay(QStringLiteral("Mod+K")), QStringLiteral("Ctrl+K"));
  EXPECT_THROW(
      {
        try {
          shortcutById(QStringLiteral("no-such-shortcut"));
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "No element");
          throw;
        }
      },
      std::logic_error);
}

}  // namespace
}  // namespace tovra::app::shell
