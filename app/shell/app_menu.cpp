#include "app/shell/app_menu.h"

#include "app/shell/l10n/navigation_labels.h"
#include "app/ui/chrome_bar.h"

namespace tovra::app::shell {
namespace {

QString secondSegment(const QString& location) {
  QString path = location.section(QLatin1Char('?'), 0, 0);
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.size() >= 2 ? parts[1] : QString();
}

std::function<void()> opener(const std::function<void(const QString&)>& open, const QString& pageId) {
  return [open, pageId] {
    if (open) open(pageId);
  };
}

}  // namespace

std::optional<QString> moduleFor(const std::optional<QString>& pageId, const QString& location,
                                 const QStringList& visibleModuleIds) {
  if (pageId == QStringLiteral("online-orders")) {
    return visibleModuleIds.contains(QStringLiteral("restaurant")) ? QStringLiteral("restaurant")
                                                                   : QStringLiteral("sales");
  }
  if (pageId) {
    for (const auto& [moduleId, flat] : tovraMenu()) {
      for (const TovraFlatMenuRecord& record : flat) {
        if (record.pageId == *pageId) return moduleId;
      }
    }
  } else if (location.startsWith(QStringLiteral("/app/settings/"))) {
    return moduleFor(QStringLiteral("settings"), QString(), visibleModuleIds);
  }
  const QString segment = secondSegment(location);
  if (!segment.isEmpty() && visibleModuleIds.contains(segment)) return segment;
  return std::nullopt;
}

ui::TovraMenuContent buildMenuContent(const QString& moduleId, const MenuContentInputs& in) {
  const TovraModuleMenuSpec* spec = moduleMenuSpec(moduleId);
  if (!spec) return {};
  const ui::TovraLocalizations& cat = catalogueOrEnglish(in.catalogue);
  const MenuGates& gates = in.gates;
  ui::TovraMenuContent content;

  if (spec->primaryActionPageId && gates.entryReachable(*spec->primaryActionPageId)) {
    ui::TovraMenuPrimary primary;
    primary.label = navigationLabel(cat, spec->primaryActionLabel.value_or(*spec->primaryActionPageId));
    primary.onTap = opener(in.openPage, *spec->primaryActionPageId);
    primary.create = spec->primaryActionCreates;
    if (moduleId == QLatin1String("restaurant") && in.seatedTables) {
      primary.note = cat.menuTablesSeated(in.seatedTables->first, in.seatedTables->second);
    }
    content.primary = std::move(primary);
  }

  std::vector<ui::TovraMenuAttentionRow> rows;
  for (const TovraAttentionSpec& item : spec->attention) {
    const auto found = std::find_if(in.counts.begin(), in.counts.end(),
                                    [&](const auto& entry) { return entry.first == item.countKey; });
    if (found == in.counts.end()) continue;
    if (item.targetPageId) {
      if (!menuShowsPage(moduleId, *item.targetPageId, gates.restaurantEnabled)) continue;
      if (!gates.entryReachable(*item.targetPageId)) continue;
    }
    ui::TovraMenuAttentionRow row;
    row.countKey = item.countKey;
    row.label = navigationLabel(cat, item.label);
    row.count = found->second;
    row.problem = item.problem;
    if (item.targetPageId) {
      row.onTap = opener(in.openPage, *item.targetPageId);
    } else if (item.countKey == QLatin1String("approvals")) {
      row.onTap = in.openApprovalsWaiting;
    } else {
      row.onTap = in.showApprovalsInbox;
    }
    rows.push_back(std::move(row));
  }

  const bool checklistOpen = in.checklist && !in.checklist->complete;
  std::vector<ui::TovraMenuAction> more;
  for (const TovraMenuGroupSpec& group : spec->groups) {
    ui::TovraMenuSection section;
    section.title = navigationLabel(cat, group.title);
    section.divider = group.divider;
    for (const TovraMenuEntrySpec& entry : group.entries) {
      if (entry.gettingStarted && !checklistOpen) continue;
      if (!menuShowsPage(moduleId, entry.pageId, gates.restaurantEnabled)) continue;
      const bool visible = gates.entryVisible(entry.pageId);
      if (!visible && !gates.entryReachable(entry.pageId)) continue;
      ui::TovraMenuAction action;
      action.label = navigationLabel(cat, gates.entryLabel(entry.pageId, entry.label));
      action.icon = entry.icon;
      action.id = entry.gettingStarted ? QStringLiteral("getting-started") : entry.pageId;
      action.description = navigationLabel(cat, entry.description);
      action.onTap = opener(in.openPage, entry.pageId);
      if (entry.createPageId && gates.entryReachable(*entry.createPageId)) {
        action.onCreate = opener(in.openPage, *entry.createPageId);
        if (entry.createLabel) action.createLabel = navigationLabel(cat, *entry.createLabel);
      }
      if (entry.gettingStarted && in.checklist) {
        action.badge = cat.menuChecklistDone(in.checklist->done);
      }
      (visible ? section.actions : more).push_back(std::move(action));
    }
    content.sections.push_back(std::move(section));
  }
  if (!more.empty()) {
    ui::TovraMenuSection section;
    section.title = navigationLabel(cat, QStringLiteral("More"));
    section.actions = std::move(more);
    section.key = QStringLiteral("more.") + moduleId;
    section.collapsible = true;
    section.expanded = in.expandedMore.contains(moduleId);
    const auto store = in.setMoreExpanded;
    section.onExpand = [store, moduleId](bool expanded) {
      if (store) store(moduleId, expanded);
    };
    content.sections.push_back(std::move(section));
  }
  if (!rows.empty()) {
    ui::TovraMenuAttention attention;
    attention.rows = std::move(rows);
    attention.hint = spec->attentionHint ? navigationLabel(cat, *spec->attentionHint) : QString();
    attention.emptyText = navigationLabel(cat, QStringLiteral("Nothing is waiting for you."));
    content.attention = std::move(attention);
  }
  return content;
}

MenuIdentities menuIdentities(const MenuIdentityInputs& in) {
  const ui::TovraLocalizations& cat = catalogueOrEnglish(in.catalogue);
  MenuIdentities out;
  out.workspace.workspace = true;
  out.workspace.initials = ui::monogramInitials(in.companyName.isEmpty() ? QStringLiteral("Tovra") : in.companyName);
  out.workspace.name = in.companyName;
  out.workspace.subtitle = in.workspaceSubtitle;
  for (const char* id : {"settings", "lan-hosting", "cloud-dashboard"}) {
    const QString pageId = QString::fromLatin1(id);
    if (!in.gates.entryReachable(pageId)) continue;
    const TovraPage* page = tovraPageById(pageId);
    const QString title = page ? page->title : pageId;
    out.workspace.items.push_back(
        {navigationLabel(cat, in.gates.entryLabel(pageId, title)), opener(in.openPage, pageId), QString(), true, false,
         QStringLiteral("rail.workspace.") + pageId});
  }
  if (in.user) {
    ui::TovraMenuIdentity user;
    user.initials = ui::monogramInitials(in.user->name.isEmpty() ? QStringLiteral("Tovra") : in.user->name);
    user.name = in.user->name;
    if (in.user->roleLabel && !in.user->roleLabel->isEmpty()) {
      QString role = *in.user->roleLabel;
      role[0] = role[0].toUpper();
      user.subtitle = role + QStringLiteral(" · ") + in.user->email;
    } else {
      user.subtitle = in.user->email;
    }
    auto item = [&](const QString& label, const std::function<void()>& handler, const char* key) {
      user.items.push_back({label, handler, QString(), true, false, QString::fromLatin1(key)});
    };
    item(cat.menuChangePin(), in.changePin, "rail.account.pin");
    item(cat.menuChangePassword(), in.changePassword, "rail.account.password");
    item(cat.menuLock(), in.lock, "rail.account.lock");
    item(cat.menuSwitchTheme(), in.cycleTheme, "rail.account.theme");
    item(cat.menuSignOut(), in.signOut, "rail.account.signOut");
    out.user = std::move(user);
  }
  return out;
}

std::vector<AppMenu> buildAppMenuTree(
    const std::function<QString(const QString&, const QString&)>& entryLabel,
    const std::function<bool(const QString&)>& entryReachable,
    const std::vector<std::pair<QString, std::vector<TovraFlatMenuRecord>>>& flatMenus,
    const std::function<bool(const QString&, const QStringList&)>& moduleVisible,
    const std::vector<std::pair<QString, QString>>& modules) {
  using Kind = AppMenuCommand::Kind;
  auto open = [](const QString& label, const char* pageId, std::optional<QString> shortcut = std::nullopt) {
    return AppMenuEntry{label, {Kind::openPage, QString::fromLatin1(pageId), EditKind::cut}, std::move(shortcut),
                        std::nullopt, false};
  };
  const AppMenuEntry separator{QString(), {}, std::nullopt, std::nullopt, true};
  std::vector<AppMenu> tree;

  AppMenu file{QStringLiteral("File"), {}};
  const bool newOrder = entryReachable(QStringLiteral("new-sales-order"));
  const bool newQuote = entryReachable(QStringLiteral("sales-quote"));
  const bool pos = entryReachable(QStringLiteral("pos"));
  if (newOrder) file.entries.push_back(open(QStringLiteral("New Sales Order"), "new-sales-order", QStringLiteral("new-sales-order")));
  if (newQuote) file.entries.push_back(open(QStringLiteral("New Sales Quote"), "sales-quote"));
  if (pos) file.entries.push_back({QStringLiteral("POS Mode"), {Kind::posMode, {}, EditKind::cut}, std::nullopt, std::nullopt, false});
  if (newOrder || newQuote || pos) file.entries.push_back(separator);
  const bool import = entryReachable(QStringLiteral("import-data"));
  const bool exportData = entryReachable(QStringLiteral("export-data"));
  const bool backup = entryReachable(QStringLiteral("backup"));
  if (import) file.entries.push_back(open(QStringLiteral("Import Data"), "import-data", QStringLiteral("import-data")));
  if (exportData) file.entries.push_back(open(QStringLiteral("Export Data"), "export-data", QStringLiteral("export-data")));
  if (backup) file.entries.push_back(open(QStringLiteral("Back Up Data"), "backup"));
  if (import || exportData || backup) file.entries.push_back(separator);
  file.entries.push_back({QStringLiteral("Close Tab"), {Kind::closeTab, {}, EditKind::cut}, QStringLiteral("close-tab"), std::nullopt, false});
  file.entries.push_back(separator);
  file.entries.push_back({QStringLiteral("Exit"), {}, std::nullopt, QStringLiteral("quit"), false});
  tree.push_back(std::move(file));

  AppMenu edit{QStringLiteral("Edit"), {}};
  auto editEntry = [](const char* label, EditKind kind) {
    return AppMenuEntry{QString::fromLatin1(label), {Kind::edit, {}, kind}, std::nullopt, std::nullopt, false};
  };
  edit.entries = {editEntry("Cut", EditKind::cut), editEntry("Copy", EditKind::copy),
                  editEntry("Paste", EditKind::paste), separator, editEntry("Select All", EditKind::selectAll)};
  tree.push_back(std::move(edit));
  tree.push_back({QStringLiteral("View"),
                  {{QStringLiteral("Command Palette"), {Kind::commandPalette, {}, EditKind::cut},
                    QStringLiteral("command-palette"), std::nullopt, false}}});

  for (const auto& [moduleId, moduleLabel] : modules) {
    const auto flat = std::find_if(flatMenus.begin(), flatMenus.end(), [&](const auto& m) { return m.first == moduleId; });
    if (flat == flatMenus.end()) continue;
    QStringList pageIds;
    for (const auto& record : flat->second) {
      if (!record.pageId.isEmpty()) pageIds << record.pageId;
    }
    if (!moduleVisible(moduleId, pageIds)) continue;
    AppMenu menu{moduleLabel, {}};
    std::optional<QString> lastGroup;
    for (const TovraFlatMenuRecord& record : flat->second) {
      if (record.pageId.isEmpty() || !entryReachable(record.pageId)) continue;
      if (lastGroup && *lastGroup != record.groupTitle) menu.entries.push_back(separator);
      lastGroup = record.groupTitle;
      std::optional<QString> shortcut;
      if (record.pageId == QLatin1String("new-sales-order") || record.pageId == QLatin1String("import-data") ||
          record.pageId == QLatin1String("export-data")) {
        shortcut = record.pageId;
      }
      menu.entries.push_back({entryLabel(record.pageId, record.label),
                              {Kind::openPage, record.pageId, EditKind::cut}, shortcut, std::nullopt, false});
    }
    if (!menu.entries.empty()) tree.push_back(std::move(menu));
  }
  tree.push_back({QStringLiteral("Window"), {{QStringLiteral("Minimize"), {}, std::nullopt, QStringLiteral("minimize"), false}}});
  return tree;
}

}  // namespace tovra::app::shell
