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
  auto tr = [&](const char* en, const char* sw) { return ui::pick(cat, QString::fromUtf8(en), QString::fromUtf8(sw)); };
  std::vector<ui::TovraChromeButton> out;
  if (!in.pageId) return out;
  const QString& id = *in.pageId;
  if (id != QLatin1String("support") && !in.access.canOpen(id)) return out;

  if (id == QLatin1String("users")) {
    if (in.access.allows(QStringLiteral("user.add"))) {
      out.push_back({{}, tr("Add user", "Ongeza mtumiaji"), QStringLiteral("person-add"), s.showAddUser, true, false});
    }
  } else if (id == QLatin1String("product-list")) {
    out.push_back({{}, tr("Barcode labels", "Lebo za msimbopau"), QStringLiteral("qr-code"), s.showBarcodeLabelDialog,
                   false, true});
    if (in.access.allows(QStringLiteral("import-data"))) {
      out.push_back({{}, tr("Import", "Ingiza"), QStringLiteral("upload"), bindPage(s.openPage, QStringLiteral("import-data")),
                     false, true});
    }
  } else if (id == QLatin1String("lan-hosting")) {
    if (in.lanClient) {
      out.push_back({{}, tr("Reconnect", "Unganisha tena"), QStringLiteral("refresh"), s.retryHub,
                     in.hubState != HubState::connected, false});
      out.push_back({{}, tr("Leave hub", "Ondoka kwenye kitovu"), QStringLiteral("logout"), s.confirmLeaveHub, false,
                     false});
    } else if (in.lanServerRunning) {
      out.push_back({{}, tr("Stop hosting", "Acha kuhudumia"), QStringLiteral("stop"), s.toggleLanServer, false, false});
    } else {
      out.push_back({{}, tr("Start hosting", "Anza kuhudumia"), QStringLiteral("play"), s.toggleLanServer, true, false});
    }
  } else if (id == QLatin1String("sublocation-list")) {
    if (in.access.allows(QStringLiteral("new-sublocation"))) {
      out.push_back({{}, tr("Add sublocation", "Ongeza sehemu ndogo"), QStringLiteral("add"),
                     bindPage(s.openPage, QStringLiteral("new-sublocation")), true, false});
    }
  } else if (id == QLatin1String("reorder-stock")) {
    if (in.access.allows(QStringLiteral("new-purchase-order"))) {
      out.push_back({{}, tr("Create purchase order", "Unda agizo la ununuzi"), QStringLiteral("add"),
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
  auto tr = [&](const char* en, const char* sw) { return ui::pick(cat, QString::fromUtf8(en), QString::fromUtf8(sw)); };
  auto reachable = [&](const char* pageId) { return in.gates.entryReachable(QString::fromLatin1(pageId)); };
  std::vector<ui::TovraMenuItem> items;
  auto add = [&](QString label, std::function<void()> handler, const char* icon, const char* key = "") {
    items.push_back({std::move(label), std::move(handler), QString::fromLatin1(icon), true, false,
                     QString::fromLatin1(key)});
  };

  if (in.phoneWidth) {
    const QString label = in.openTabs > 0 ? tr("Open tabs (%1)", "Vichupo vilivyo wazi (%1)").arg(in.openTabs)
                                          : tr("Open tabs", "Vichupo vilivyo wazi");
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
    add(tr("Command palette (%1)", "Paleti ya amri (%1)").arg(shortcutDisplay(QStringLiteral("Mod+K"))),
        s.commandPalette, "search");
  }
  if (reachable("sync-status")) add(tr("Sync to cloud", "Sawazisha na wingu"), bindPage(s.openAsTab, QStringLiteral("sync-status")), "cloud");
  if (reachable("export-data")) add(tr("Export data", "Hamisha data"), bindPage(s.openAsTab, QStringLiteral("export-data")), "download");
  if (reachable("settings")) add(tr("Settings", "Mipangilio"), bindPage(s.openAsTab, QStringLiteral("settings")), "settings");
  add(tr("Privacy & account deletion", "Faragha na kufuta akaunti"), s.showPrivacyScreen, "privacy");
  add(tr("Support", "Msaada"), bindPage(s.openAsTab, QStringLiteral("support")), "support");
  add(tr("Signed in on this till", "Walioingia kwenye kituo hiki"), s.showTillSessions, "people", "chrome.tillSessions");
  if (in.phoneWidth) add(tr("Lock", "Funga"), s.lock, "lock", "chrome.lock");
  return items;
}

}  // namespace tovra::app::shell
