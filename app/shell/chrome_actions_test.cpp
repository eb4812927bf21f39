#include "app/shell/chrome_actions.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

// Page access for a role granted the listed pages and permissions.
PageAccess accessTo(QStringList granted) {
  return PageAccess{QStringLiteral("role"), [granted](const QString& id) { return granted.contains(id); }};
}

std::string describe(const std::vector<ui::TovraChromeButton>& actions) {
  QStringList out;
  for (const auto& a : actions) {
    out << a.label + (a.primary ? "*" : "") + (a.menuOnly ? "~" : "") + (a.enabled() ? "" : "!");
  }
  return out.join(", ").toStdString();
}

TEST(ChromeActions, ByPage) {
  ChromeActionServices s;
  s.showAddUser = [] {};
  s.showBarcodeLabelDialog = [] {};
  s.openPage = [](const QString&) {};
  s.retryHub = [] {};
  s.confirmLeaveHub = [] {};
  s.toggleLanServer = [] {};
  struct Case {
    const char* name;
    ChromeActionInputs in;
    std::string expected;
  };
  auto in = [](std::optional<QString> page, PageAccess access) {
    ChromeActionInputs i;
    i.pageId = std::move(page);
    i.access = std::move(access);
    return i;
  };
  const PageAccess all = accessTo({"users", "user.add", "product-list", "import-data", "lan-hosting",
                                   "sublocation-list", "new-sublocation", "reorder-stock", "new-purchase-order",
                                   "homepage"});
  ChromeActionInputs joinedConnected = in(QStringLiteral("lan-hosting"), all);
  joinedConnected.lanClient = true;
  joinedConnected.hubState = HubState::connected;
  ChromeActionInputs joinedChecking = joinedConnected;
  joinedChecking.hubState = HubState::unreachable;
  ChromeActionInputs hosting = in(QStringLiteral("lan-hosting"), all);
  hosting.lanServerRunning = true;

  const std::vector<Case> cases = {
      {"no page", in(std::nullopt, all), ""},
      {"home", in(QStringLiteral("homepage"), all), ""},
      {"users", in(QStringLiteral("users"), all), "Add user*"},
      {"users without user.add", in(QStringLiteral("users"), accessTo({"users"})), ""},
      {"products", in(QStringLiteral("product-list"), all), "Barcode labels~, Import~"},
      {"products without import", in(QStringLiteral("product-list"), accessTo({"product-list"})), "Barcode labels~"},
      {"joined, connected", joinedConnected, "Reconnect, Leave hub"},
      {"joined, not answering", joinedChecking, "Reconnect*, Leave hub"},
      {"hosting, running", hosting, "Stop hosting"},
      {"hosting, stopped", in(QStringLiteral("lan-hosting"), all), "Start hosting*"},
      {"sublocations", in(QStringLiteral("sublocation-list"), all), "Add sublocation*"},
      {"reorder", in(QStringLiteral("reorder-stock"), all), "Create purchase order*"},
      {"a page the user may not open", in(QStringLiteral("users"), accessTo({"user.add"})), ""},
      {"no role at all", in(QStringLiteral("product-list"), PageAccess{}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(chromeActionsFor(c.in, s)), c.expected) << c.name;

  // A missing handler leaves the button disabled.
  EXPECT_EQ(describe(chromeActionsFor(in(QStringLiteral("users"), all), {})), "Add user*!");
}

TEST(ChromeActions, ReportActionsMoveIntoTheMenuOnDashboards) {
  const std::vector<ui::TovraChromeButton> report = {{{}, "Print", "print", [] {}, true, false},
                                                     {{}, "Export", "download", [] {}, false, false}};
  EXPECT_EQ(describe(shellChromeActions({}, report, QStringLiteral("homepage"))), "Print~, Export~");
  EXPECT_EQ(describe(shellChromeActions({}, report, QStringLiteral("cloud-dashboard"))), "Print~, Export~");
  EXPECT_EQ(describe(shellChromeActions({{{}, "Add user", "", [] {}, true, false}}, report,
                                        QStringLiteral("sales-report"))),
            "Add user*, Print*, Export");
}

std::string labels(const std::vector<ui::TovraMenuItem>& items) {
  QStringList out;
  for (const auto& i : items) out << (i.key.isEmpty() ? i.label : i.label + "#" + i.key);
  return out.join(" | ").toStdString();
}

TEST(OverflowMenu, ByWidthAndPage) {
  MenuGates owner;
  owner.role = QStringLiteral("owner");
  owner.roleCatalog = [](const QString&, const QString&) { return true; };
  OverflowInputs desktop{false, 0, QStringLiteral("homepage"), owner, nullptr};
  EXPECT_EQ(labels(overflowMenuItems(desktop, {})),
            "New sales order | New customer | New product | Receive stock | Reorder stock | "
            "Command palette (Ctrl+K) | Sync to cloud | Export data | Settings | Privacy & account deletion | "
            "Support | Signed in on this till#chrome.tillSessions");

  OverflowInputs phone{true, 3, QStringLiteral("sales-order-list-unpaid"), owner, nullptr};
  const auto items = overflowMenuItems(phone, {});
  EXPECT_EQ(items.front().label, "Open tabs (3)");
  EXPECT_EQ(items.front().key, "chrome.tabs");
  EXPECT_EQ(items.back().key, "chrome.lock");
  EXPECT_EQ(labels(items).find("New sales order"), std::string::npos);
  EXPECT_EQ(labels(items).find("Command palette"), std::string::npos);
  phone.openTabs = 0;
  EXPECT_EQ(overflowMenuItems(phone, {}).front().label, "Open tabs");

  // Signed out: only what is always there.
  OverflowInputs anonymous{false, 0, std::nullopt, MenuGates{}, nullptr};
  EXPECT_EQ(labels(overflowMenuItems(anonymous, {})),
            "Command palette (Ctrl+K) | Privacy & account deletion | Support | "
            "Signed in on this till#chrome.tillSessions");
}

}  // namespace
}  // namespace tovra::app::shell
