#include "app/shell/command_palette_commands.h"

#include <stdexcept>

#include "app/shell/l10n/label_maps.h"
#include "app/shell/l10n/navigation_labels.h"
#include "app/shell/page_registry.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::shell {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }
QString qt(const std::string& text) { return QString::fromStdString(text); }

PaletteNative& installedNative() {
  static PaletteNative native = PaletteNative::bridgeClient();
  return native;
}

QString joinLower(const QStringList& parts) { return parts.join(QLatin1Char(' ')).toLower(); }

}  // namespace

QString settingsSectionLabel(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::business: return QStringLiteral("Business");
    case SettingsTab::templates: return QStringLiteral("Templates");
    case SettingsTab::sales: return QStringLiteral("Sales & POS");
    case SettingsTab::inventory: return QStringLiteral("Inventory & tax");
    case SettingsTab::team: return QStringLiteral("Team & access");
    case SettingsTab::approvals: return QStringLiteral("Approvals");
    case SettingsTab::device: return QStringLiteral("Device & hardware");
    case SettingsTab::backup: return QStringLiteral("Backup & restore");
    case SettingsTab::cloud: return QStringLiteral("Cloud & updates");
  }
  return {};
}

QString settingsSectionIcon(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::business: return QStringLiteral("storefront");
    case SettingsTab::templates: return QStringLiteral("description");
    case SettingsTab::sales: return QStringLiteral("point-of-sale");
    case SettingsTab::inventory: return QStringLiteral("inventory");
    case SettingsTab::team: return QStringLiteral("group");
    case SettingsTab::approvals: return QStringLiteral("approval");
    case SettingsTab::device: return QStringLiteral("devices");
    case SettingsTab::backup: return QStringLiteral("backup");
    case SettingsTab::cloud: return QStringLiteral("cloud");
  }
  return {};
}

PaletteNative PaletteNative::bridgeClient() {
  PaletteNative calls;
  calls.filterIndices = [](const std::vector<bridge::DomainPaletteCommand>& commands, const std::string& query) {
    return native::domainFilterCommandIndices(commands, query);
  };
  calls.menuCommandId = [](const std::string& prefix, const std::string& item) {
    return native::domainMenuCommandId(prefix, item);
  };
  calls.shortcutById = [](const std::string& id) { return native::domainShortcutById(id); };
  calls.shortcutDisplay = [](const std::string& keys, bool apple) {
    return native::domainShortcutDisplay(keys, apple);
  };
  return calls;
}

const PaletteNative& paletteNative() { return installedNative(); }

PaletteNative setPaletteNative(PaletteNative native) {
  PaletteNative previous = std::move(installedNative());
  installedNative() = std::move(native);
  return previous;
}

std::optional<QString> pageShortcutId(const QString& pageId) {
  if (pageId == QLatin1String("new-sales-order") || pageId == QLatin1String("import-data") ||
      pageId == QLatin1String("export-data")) {
    return pageId;
  }
  return std::nullopt;
}

ShortcutDef shortcutById(const QString& id) {
  const std::optional<bridge::DomainShortcutDef> def = paletteNative().shortcutById(utf8(id));
  if (!def) throw std::logic_error("No element");
  return {qt(def->keys)};
}

QString shortcutDisplay(const QString& keys, bool apple) { return qt(paletteNative().shortcutDisplay(utf8(keys), apple)); }

std::vector<AppPaletteCommand> buildPaletteCommands(const MenuGates& gates, const ui::TovraLocalizations& l10n) {
  std::vector<AppPaletteCommand> commands;
  for (const TovraModule& module : tovraModules()) {
    // Every module lists its own pages, so a page that two modules list
    // (the reorder page, the online orders) gives two commands.
    const std::vector<TovraFlatMenuRecord> entries = flattenModuleMenu(moduleMenuSpec(module.moduleId));
    QStringList pageIds;
    for (const TovraFlatMenuRecord& record : entries) pageIds << record.pageId;
    if (!gates.moduleVisible(module.moduleId, pageIds)) continue;

    const QString section = navigationLabel(l10n, module.label);
    for (const TovraFlatMenuRecord& record : entries) {
      if (record.pageId.isEmpty() || tovraPageById(record.pageId) == nullptr) continue;
      if (!gates.entryReachable(record.pageId)) continue;
      const QString title = navigationLabel(l10n, gates.entryLabel(record.pageId, record.label));
      AppPaletteCommand command;
      command.command.id = qt(paletteNative().menuCommandId(utf8(module.moduleId), utf8(record.label)));
      command.command.title = title;
      command.command.section = section;
      command.command.searchText = joinLower(
          {module.label, record.groupTitle, navigationLabel(l10n, record.groupTitle), record.label, title});
      if (const std::optional<QString> shortcut = pageShortcutId(record.pageId)) {
        command.command.shortcut = shortcutDisplay(shortcutById(*shortcut).keys, false);
      }
      command.icon = record.icon;
      command.pageId = record.pageId;
      commands.push_back(std::move(command));
    }
  }
  return commands;
}

std::vector<AppPaletteCommand> buildSettingsPaletteCommands(const MenuGates& gates,
                                                            const std::vector<SettingsSearchEntry>& index,
                                                            const ui::TovraLocalizations& l10n) {
  std::vector<AppPaletteCommand> commands;
  if (!gates.entryReachable(QStringLiteral("settings"))) return commands;
  const QString section = l10n.paletteSettingsSection();
  for (const SettingsSearchEntry& entry : index) {
    const QString sectionLabel = settingsLabel(l10n, settingsSectionLabel(entry.tab));
    QStringList words{entry.title};
    if (entry.cardTitle) words << *entry.cardTitle;
    words << sectionLabel << section;
    words << entry.searchWords;
    AppPaletteCommand command;
    command.command.id = QStringLiteral("settings:") + entry.key;
    command.command.title = entry.title;
    command.command.section = section;
    command.command.searchText = joinLower(words);
    command.icon = settingsSectionIcon(entry.tab);
    command.pageId = QStringLiteral("settings");
    command.settingsKey = entry.key;
    QString detail = sectionLabel;
    if (entry.cardTitle && *entry.cardTitle != entry.title) detail += QStringLiteral(" › ") + *entry.cardTitle;
    command.detail = detail;
    commands.push_back(std::move(command));
  }
  return commands;
}

std::vector<AppPaletteCommand> buildSettingsPaletteCommands(const MenuGates& gates, bool offersHaptics,
                                                            const ui::TovraLocalizations& l10n, bool browserSignIn,
                                                            const SettingsSearchIndex& index) {
  if (!gates.entryReachable(QStringLiteral("settings")) || !index) return {};
  return buildSettingsPaletteCommands(gates, index(l10n, offersHaptics, browserSignIn), l10n);
}

std::vector<AppPaletteCommand> filterCommands(const std::vector<AppPaletteCommand>& commands, const QString& query) {
  std::vector<bridge::DomainPaletteCommand> mirrored;
  mirrored.reserve(commands.size());
  for (const AppPaletteCommand& command : commands) {
    const PaletteCommand& c = command.command;
    std::optional<std::string> shortcut;
    if (c.shortcut) shortcut = utf8(*c.shortcut);
    mirrored.push_back({utf8(c.id), utf8(c.title), utf8(c.section), utf8(c.searchText), shortcut});
  }
  std::vector<AppPaletteCommand> matched;
  for (const std::int64_t index : paletteNative().filterIndices(mirrored, utf8(query))) {
    // The native side answers indices into the list it was given; anything
    // else is ignored rather than trusted.
    if (index >= 0 && static_cast<std::size_t>(index) < commands.size()) {
      matched.push_back(commands[static_cast<std::size_t>(index)]);
    }
  }
  return matched;
}

void PaletteOpenController::set(bool open) {
  if (open_ == open) return;
  open_ = open;
  emit changed(open);
}

PaletteOpenController& paletteOpenProvider() {
  static PaletteOpenController* controller = new PaletteOpenController();
  return *controller;
}

}  // namespace tovra::app::shell
