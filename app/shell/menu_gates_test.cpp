#include "app/shell/menu_gates.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

// A small role catalogue: the owner is granted every page, the cashier the
// till and the home page; any other role is unknown and granted nothing.
bool catalogue(const QString& role, const QString& page) {
  if (role == QLatin1String("owner")) return true;
  if (role == QLatin1String("cashier")) return page == QLatin1String("pos") || page == QLatin1String("homepage");
  return false;
}

MenuGates gates(std::optional<QString> role = QStringLiteral("owner")) {
  MenuGates g;
  g.role = std::move(role);
  g.roleCatalog = catalogue;
  return g;
}

TEST(MenuGates, ReachableAndVisibleByCase) {
  struct Case {
    const char* name;
    MenuGates gates;
    std::optional<QString> page;
    bool reachable;
    bool visible;
  };
  MenuGates restaurantOff = gates();
  MenuGates restaurantOn = gates();
  restaurantOn.restaurantEnabled = true;
  MenuGates peer = gates();
  peer.seat = MenuSeat::peer;
  MenuGates simpleRetail = gates();
  simpleRetail.simpleMode = true;
  MenuGates simpleWholesale = simpleRetail;
  simpleWholesale.businessType = QStringLiteral("wholesale");
  MenuGates noCatalogue = gates();
  noCatalogue.roleCatalog = nullptr;

  const std::vector<Case> cases = {
      {"no page", gates(), std::nullopt, false, false},
      {"empty page id", gates(), QStringLiteral(""), false, false},
      {"owner reaches a page", gates(), QStringLiteral("product-list"), true, true},
      {"no role is denied", gates(std::nullopt), QStringLiteral("product-list"), false, false},
      {"unknown role is denied", gates(QStringLiteral("ghost")), QStringLiteral("product-list"), false, false},
      {"no catalogue is denied", noCatalogue, QStringLiteral("product-list"), false, false},
      {"cashier reaches the till", gates(QStringLiteral("cashier")), QStringLiteral("pos"), true, true},
      {"cashier not the settings", gates(QStringLiteral("cashier")), QStringLiteral("settings"), false, false},
      {"support without role", gates(std::nullopt), QStringLiteral("support"), true, true},
      {"help with unknown role", gates(QStringLiteral("ghost")), QStringLiteral("help"), true, true},
      {"restaurant page while off", restaurantOff, QStringLiteral("restaurant-kitchen"), false, false},
      {"restaurant page while on", restaurantOn, QStringLiteral("restaurant-kitchen"), true, true},
      {"peer: settings", peer, QStringLiteral("settings"), false, false},
      {"peer: receive-stock", peer, QStringLiteral("receive-stock"), false, false},
      {"peer: users", peer, QStringLiteral("users"), false, false},
      {"peer: product-list", peer, QStringLiteral("product-list"), true, true},
      {"simple retail hides receive-stock", simpleRetail, QStringLiteral("receive-stock"), true, false},
      {"simple wholesale keeps receive-stock", simpleWholesale, QStringLiteral("receive-stock"), true, true},
      {"simple wholesale hides audit-log", simpleWholesale, QStringLiteral("audit-log"), true, false},
      {"simple mode keeps plain pages", simpleRetail, QStringLiteral("product-list"), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.gates.entryReachable(c.page), c.reachable) << c.name;
    if (c.page) {
      EXPECT_EQ(c.gates.entryVisible(*c.page), c.visible) << c.name;
    }
  }
}

TEST(MenuGates, PeerSeatNamesLanHostingThisHub) {
  MenuGates peer = gates();
  peer.seat = MenuSeat::peer;
  EXPECT_EQ(peer.entryLabel("lan-hosting", "LAN hosting"), "This hub");
  EXPECT_EQ(peer.entryLabel("settings", "Settings"), "Settings");
  EXPECT_EQ(gates().entryLabel("lan-hosting", "LAN hosting"), "LAN hosting");
}

TEST(MenuGates, ModuleVisibility) {
  MenuGates g = gates();
  EXPECT_TRUE(g.moduleVisible("inventory", {"product-list"}));
  EXPECT_FALSE(g.moduleVisible("inventory", {}));
  EXPECT_FALSE(g.moduleVisible("restaurant", {"restaurant-tables", "online-orders"}));  // restaurant off
  g.restaurantEnabled = true;
  EXPECT_TRUE(g.moduleVisible("restaurant", {"restaurant-tables"}));
  // A role that is granted none of the module's pages does not see it.
  EXPECT_FALSE(gates(QStringLiteral("cashier")).moduleVisible("options", {"settings", "users"}));
  EXPECT_FALSE(gates(std::nullopt).moduleVisible("sales", {"sales-order-list", "new-sales-order"}));
}

}  // namespace
}  // namespace tovra::app::shell
