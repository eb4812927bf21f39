#include "app/shell/app_menu.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

MenuGates owner() {
  MenuGates g;
  g.role = QStringLiteral("owner");
  g.roleCatalog = [](const QString&, const QString&) { return true; };
  return g;
}

const ui::TovraMenuSection* sectionTitled(const ui::TovraMenuContent& content, const QString& title) {
  for (const auto& s : content.sections) {
    if (s.title == title) return &s;
  }
  return nullptr;
}

bool lists(const ui::TovraMenuSection* section, const QString& id) {
  if (!section) return false;
  for (const auto& a : section->actions) {
    if (a.id == id) return true;
  }
  return false;
}

TEST(ModuleFor, ByPageAndLocation) {
  const QStringList withRestaurant = {"general", "sales", "restaurant", "options"};
  const QStringList withoutRestaurant = {"general", "sales", "options"};
  struct Case {
    std::optional<QString> page;
    QString location;
    QStringList visible;
    std::optional<QString> module;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("online-orders"), "/app/sales/online-orders", withRestaurant, QStringLiteral("restaurant")},
      {QStringLiteral("online-orders"), "/app/sales/online-orders", withoutRestaurant, QStringLiteral("sales")},
      {QStringLiteral("customer-list"), "/app/sales/customers", withoutRestaurant, QStringLiteral("sales")},
      {QStringLiteral("receive-stock"), "/app/purchasing/receiving", withoutRestaurant, QStringLiteral("purchasing")},
      {std::nullopt, "/app/settings/designs/7", withoutRestaurant, QStringLiteral("options")},
      {std::nullopt, "/app/sales/orders/42", withoutRestaurant, QStringLiteral("sales")},
      {std::nullopt, "/app/kitchen/x", withoutRestaurant, std::nullopt},
      {std::nullopt, "/pos", withoutRestaurant, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moduleFor(c.page, c.location, c.visible), c.module) << c.location.toStdString();
  }
}

TEST(MenuContent, SimpleModeMovesHiddenPagesIntoMore) {
  MenuContentInputs in;
  in.gates = owner();
  in.gates.simpleMode = true;
  ui::TovraMenuContent retail = buildMenuContent("purchasing", in);
  const ui::TovraMenuSection* more = sectionTitled(retail, "More");
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(lists(more, "receive-stock"));
  EXPECT_EQ(more->key, QStringLiteral("more.purchasing"));
  EXPECT_TRUE(more->collapsible);
  EXPECT_FALSE(more->expanded);
  EXPECT_FALSE(lists(sectionTitled(retail, "Orders"), "receive-stock"));

  in.gates.businessType = QStringLiteral("wholesale");
  in.expandedMore = {QStringLiteral("purchasing")};
  ui::TovraMenuContent wholesale = buildMenuContent("purchasing", in);
  EXPECT_TRUE(lists(sectionTitled(wholesale, "Orders"), "receive-stock"));
  EXPECT_FALSE(lists(sectionTitled(wholesale, "More"), "receive-stock"));
}

TEST(MenuContent, AttentionRowsFollowTheCountsAndGates) {
  MenuContentInputs in;
  in.gates = owner();
  in.counts = {{QStringLiteral("to-fulfil"), 3}, {QStringLiteral("to-invoice"), std::nullopt},
               {QStringLiteral("online-orders"), 2}};
  QString opened;
  in.openPage = [&](const QString& id) { opened = id; };
  ui::TovraMenuContent sales = buildMenuContent("sales", in);
  ASSERT_TRUE(sales.attention);
  ASSERT_EQ(sales.attention->rows.size(), 3u);
  EXPECT_EQ(sales.attention->rows[0].countKey, "to-fulfil");
  EXPECT_EQ(sales.attention->rows[0].count, 3);
  EXPECT_EQ(sales.attention->rows[1].count, std::nullopt);  // loading still gives a row
  sales.attention->rows[0].onTap();
  EXPECT_EQ(opened, "sales-order-list-unfulfilled");
  EXPECT_EQ(sales.attention->rows[2].countKey, "online-orders");
  EXPECT_EQ(sales.attention->emptyText, "Nothing is waiting for you.");
  // With the restaurant on, online orders belong to the restaurant's menu.
  in.gates.restaurantEnabled = true;
  EXPECT_EQ(buildMenuContent("sales", in).attention->rows.size(), 2u);
  EXPECT_EQ(buildMenuContent("restaurant", in).attention->rows.back().countKey, "online-orders");
  in.gates.restaurantEnabled = false;
  ASSERT_TRUE(sales.primary);
  EXPECT_TRUE(sales.primary->create);

  // Without counts there is no attention block, and an unknown module is empty.
  in.counts.clear();
  EXPECT_FALSE(buildMenuContent("sales", in).attention);
  EXPECT_TRUE(buildMenuContent("nowhere", in).empty());
}

TEST(MenuContent, GettingStartedShowsProgressUntilComplete) {
  MenuContentInputs in;
  in.gates = owner();
  in.checklist = SetupChecklistView{4, false};
  ui::TovraMenuContent open = buildMenuContent("general", in);
  const ui::TovraMenuSection* home = sectionTitled(open, "Home");
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(home->actions.size(), 2u);
  EXPECT_EQ(home->actions[1].id, "getting-started");
  EXPECT_EQ(home->actions[1].badge, QStringLiteral("4 of 6"));
  in.checklist = SetupChecklistView{6, true};
  EXPECT_FALSE(lists(sectionTitled(buildMenuContent("general", in), "Home"), "getting-started"));
}

TEST(MenuContent, AnonymousUserSeesOnlyHelpAndSupport) {
  MenuContentInputs in;  // no role
  for (const TovraModule& m : tovraModules()) {
    for (const auto& section : buildMenuContent(m.moduleId, in).sections) {
      for (const auto& action : section.actions) {
        EXPECT_TRUE(action.id == "help" || action.id == "support") << action.id.toStdString();
      }
    }
  }
}

TEST(MenuIdentities, WorkspaceAndUser) {
  MenuIdentityInputs in;
  in.companyName = "Duka la Mama";
  in.gates = owner();
  in.user = SignedInUserView{"Asha Juma", "asha@example.com", std::nullopt};
  MenuIdentities ids = menuIdentities(in);
  EXPECT_EQ(ids.workspace.initials, "DL");
  ASSERT_EQ(ids.workspace.items.size(), 3u);
  EXPECT_EQ(ids.workspace.items[0].key, "rail.workspace.settings");
  ASSERT_TRUE(ids.user);
  EXPECT_EQ(ids.user->subtitle, "asha@example.com");
  ASSERT_EQ(ids.user->items.size(), 5u);
  EXPECT_EQ(ids.user->items[4].key, "rail.account.signOut");

  in.user->roleLabel = QStringLiteral("manager");
  in.companyName.clear();
  in.gates.seat = MenuSeat::peer;
  ids = menuIdentities(in);
  EXPECT_EQ(ids.user->subtitle, "Manager · asha@example.com");
  EXPECT_EQ(ids.workspace.initials, "T");
  // settings is unreachable on a peer seat; lan-hosting reads "This hub".
  ASSERT_EQ(ids.workspace.items.size(), 2u);
  EXPECT_EQ(ids.workspace.items[0].label, "This hub");
}

std::vector<AppMenu> treeFor(const MenuGates& g) {
  std::vector<std::pair<QString, QString>> modules;
  for (const TovraModule& m : tovraModules()) modules.emplace_back(m.moduleId, m.label);
  return buildAppMenuTree([&](const QString& id, const QString& label) { return g.entryLabel(id, label); },
                          [&](const QString& id) { return g.entryReachable(id); }, tovraMenu(),
                          [&](const QString& id, const QStringList& pages) { return g.moduleVisible(id, pages); },
                          modules);
}

bool treeOpens(const std::vector<AppMenu>& tree, const QString& pageId) {
  for (const AppMenu& menu : tree) {
    for (const AppMenuEntry& e : menu.entries) {
      if (e.command.kind == AppMenuCommand::Kind::openPage && e.command.pageId == pageId) return true;
    }
  }
  return false;
}

TEST(AppMenuTree, FollowsTheGates) {
  const std::vector<AppMenu> hub = treeFor(owner());
  ASSERT_GE(hub.size(), 4u);
  EXPECT_EQ(hub[0].label, "File");
  EXPECT_EQ(hub[0].entries[0].label, "New Sales Order");
  EXPECT_EQ(hub[0].entries[0].shortcutId, QStringLiteral("new-sales-order"));
  EXPECT_EQ(hub.back().label, "Window");
  EXPECT_TRUE(treeOpens(hub, "settings"));
  bool restaurantMenu = false;
  for (const AppMenu& m : hub) restaurantMenu |= m.label == QLatin1String("Kitchen");
  EXPECT_FALSE(restaurantMenu);  // restaurant off

  MenuGates peer = owner();
  peer.seat = MenuSeat::peer;
  const std::vector<AppMenu> till = treeFor(peer);
  for (const char* id : {"settings", "sync-status", "users", "import-data", "export-data", "backup"}) {
    EXPECT_FALSE(treeOpens(till, id)) << id;
  }
  // No separators next to each other or at a menu's start.
  for (const AppMenu& menu : till) {
    ASSERT_FALSE(menu.entries.empty());
    EXPECT_FALSE(menu.entries.front().separator) << menu.label.toStdString();
    for (std::size_t i = 1; i < menu.entries.size(); ++i) {
      EXPECT_FALSE(menu.entries[i].separator && menu.entries[i - 1].separator) << menu.label.toStdString();
    }
  }

  // Nobody signed in: only the module whose help pages are always open.
  const std::vector<AppMenu> anonymous = treeFor(MenuGates{});
  EXPECT_FALSE(treeOpens(anonymous, "product-list"));
  EXPECT_TRUE(treeOpens(anonymous, "support"));
}

}  // namespace
}  // namespace tovra::app::shell
