#include "app/shell/chrome_actions.h"

#include "app/shell/l10n/navigation_labels.h"
#include "app/shell/shortcuts.h"

namespace tovra::app::shell {
namespace {

std::function<void()> bindPage(const std::function<void(const QString&)>& f, const QString& pageId) {
  if (!f) return {};
  return [f, pageId] { f(pageId); };
}

}  // namespace

std::vector<ui::TovraChromeButton> chromeActionsFor(const ChromeActionInputs& in, const ChromeActionServices& s) {
  const ui::TovraLocalizations& cat = catalogueOrEnglish(in.catalogue);
  std::vector<ui::TovraChromeButton> out;
  if (!in.pageId) return out;
  const QString& id = *in.pageId;
  if (id != QLatin1String("support") && !in.access.canOpen(id)) return out;

  if (id == QLatin1String("users")) {
    if (in.access.allows(QStringLiteral("user.add"))) {
      out.push_back({{}, cat.chromeAddUser(), QStringLiteral("person-add"), s.showAddUser, true, false});
    }
  } else if (id == QLatin1String("product-list")) {
    out.push_back({{}, cat.chromeBarcodeLabels(), QStringLiteral("qr-code"), s.showBarcodeLabelDialog,
                   false, true});
    if (in.access.allows(QStringLiteral("import-data"))) {
      out.push_back({{}, cat.chromeImport(), QStringLiteral("upload"), bindPage(s.openPage, QStringLiteral("import-data")),
                     false, true});
    }
  } else if (id == QLatin1String("lan-hosting")) {
    if (in.lanClient) {
      out.push_back({{}, cat.chromeReconnect(), QStringLiteral("refresh"), s.retryHub,
                     in.hubState != HubState::connected, false});
      out.push_back({{}, cat.chromeLeaveHub(), QStringLiteral("logout"), s.confirmLeaveHub, false,
                     false});
    } else if (in.lanServerRunning) {
      out.push_back({{}, cat.chromeStopHosting(), QStringLiteral("stop"), s.toggleLanServer, false, false});
    } else {
      out.push_back({{}, cat.chromeStartHosting(), QStringLiteral("play"), s.toggleLanServer, true, false});
    }
  } else if (id == QLatin1String("sublocation-list")) {
    if (in.access.allows(QStringLiteral("new-sublocation"))) {
      out.push_back({{}, cat.chromeAddSublocation(), QStringLiteral("add"),
                     bindPage(s.openPage, QStringLiteral("new-sublocation")), true, false});
    }
  } else if (id == QLatin1String("reorder-stock")) {
    if (in.access.allows(QStringLiteral("new-purchase-order"))) {
      out.push_back({{}, cat.chromeCreatePurchaseOrder(), QStringLiteral("add"),
                     bindPage(s.openPage, QStringLiteral("new-purchase-order")), true, false});
    }
  }
  return out;
}

std::vector<ui::TovraChromeButton> shellChromeActions(std::vector<ui::TovraChromeButton> pageActions,
                                                      const std::vector<ui::TovraChromeButton>& reportActions,
                                                      const std::optional<QString>& currentPageId) {
  const bool dashboard =
      currentPageId == QStringLiteral("homepage") || currentPageId == QStringLiteral("cloud-dashboard");
  for (ui::TovraChromeButton action : reportActions) {
    if (dashboard) {
      action.primary = false;
      action.menuOnly = true;
    }
    pageActions.push_back(std::move(action));
  }
  return pageActions;
}

std::vector<ui::TovraMenuItem> overflowMenuItems(const OverflowInputs& in, const OverflowServices& s) {
  const ui::TovraLocalizations& cat = catalogueOrEnglish(in.catalogue);
  auto reachable = [&](const char* pageId) { return in.gates.entryReachable(QString::fromLatin1(pageId)); };
  std::vector<ui::TovraMenuItem> items;
  auto add = [&](QString label, std::function<void()> handler, const char* icon, const char* key = "") {
    items.push_back({std::move(label), std::move(handler), QString::fromLatin1(icon), true, false,
                     QString::fromLatin1(key)});
  };

  if (in.phoneWidth) {
    const QString label = in.openTabs > 0 ? cat.chromeOpenTabsCount(in.openTabs) : cat.chromeOpenTabs();
    add(label, s.showOpenTabsSheet, "tabs", "chrome.tabs");
  }
  const bool onOrderList = in.currentPageId && in.currentPageId->startsWith(QStringLiteral("sales-order-list-"));
  if (reachable("new-sales-order") && !onOrderList) {
    add(navigationLabel(cat, QStringLiteral("New sales order")), bindPage(s.openPage, QStringLiteral("new-sales-order")),
        "add");
  }
  const std::pair<const char*, const char*> creations[] = {{"new-customer", "New customer"},
                                                           {"new-product", "New product"},
                                                           {"receive-stock", "Receive stock"},
                                                           {"reorder-stock", "Reorder stock"}};
  for (const auto& [pageId, label] : creations) {
    if (reachable(pageId)) {
      add(navigationLabel(cat, QString::fromLatin1(label)), bindPage(s.openPage, QString::fromLatin1(pageId)), "add");
    }
  }
  if (!in.phoneWidth) {
    add(cat.chromeCommandPalette(shortcutDisplay(QStringLiteral("Mod+K"))), s.commandPalette, "search");
  }
  if (reachable("sync-status")) add(cat.chromeSyncToCloud(), bindPage(s.openAsTab, QStringLiteral("sync-status")), "cloud");
  if (reachable("export-data")) add(cat.chromeExportData(), bindPage(s.openAsTab, QStringLiteral("export-data")), "download");
  if (reachable("settings")) add(cat.chromeSettings(), bindPage(s.openAsTab, QStringLiteral("settings")), "settings");
  add(cat.chromePrivacy(), s.showPrivacyScreen, "privacy");
  add(cat.chromeSupport(), bindPage(s.openAsTab, QStringLiteral("support")), "support");
  add(cat.chromeSignedInOnTill(), s.showTillSessions, "people", "chrome.tillSessions");
  if (in.phoneWidth) add(cat.chromeLock(), s.lock, "lock", "chrome.lock");
  return items;
}

}  // namespace tovra::app::shell
