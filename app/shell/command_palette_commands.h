#pragma once
// The command side of the command palette: the page commands built from the
// module menu, the settings commands built from the settings search index,
// the shortcut texts shown beside three page commands, the filter that
// narrows commands to a query, and the flag that tells whether the palette
// is open.
//
// Access is denied by default: a command is offered only for a page that the
// menu gates report reachable for the signed-in user; the palette never
// grants anything of its own. Commands are built afresh on every opening.
//
// The filter, the command ids and the shortcut table live in the native core;
// PaletteNative holds the calls that reach them (the bridge client's
// synchronous domain functions unless a test installs others).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/menu_gates.h"
#include "app/ui/l10n/localizations.h"
#include "bridge/generated/records.h"

namespace tovra::app::shell {

struct PaletteCommand {
  QString id;
  QString title;
  QString section;
  QString searchText;
  std::optional<QString> shortcut;
  bool operator==(const PaletteCommand&) const = default;
};

struct AppPaletteCommand {
  PaletteCommand command;
  QString icon;
  QString pageId;                      // "settings" for settings commands
  std::optional<QString> settingsKey;  // settings commands only
  std::optional<QString> detail;       // settings commands only
  bool operator==(const AppPaletteCommand&) const = default;
};

struct ShortcutDef {
  QString keys;  // native notation: "Mod+K", "Control+Tab"
};

// The settings tabs, in index order.
enum class SettingsTab { business, templates, sales, inventory, team, approvals, device, backup, cloud };

// One field of the settings screen that the settings search can jump to.
struct SettingsSearchEntry {
  QString key;
  SettingsTab tab = SettingsTab::business;
  QString title;                     // in the user's language
  std::optional<QString> cardTitle;  // the settings card that holds the field
  QStringList searchWords;           // both languages
};

// The settings search index for a catalogue and the two platform flags
// (haptics offered, browser sign-in offered).
using SettingsSearchIndex =
    std::function<std::vector<SettingsSearchEntry>(const ui::TovraLocalizations&, bool haptics, bool browserSignIn)>;

// The English section label and the icon of a settings tab.
QString settingsSectionLabel(SettingsTab tab);
QString settingsSectionIcon(SettingsTab tab);

// The native calls behind the palette. Every member defaults to the bridge
// client; a call made before the bridge is initialised throws its state error.
struct PaletteNative {
  std::function<std::vector<std::int64_t>(const std::vector<bridge::DomainPaletteCommand>&, const std::string&)>
      filterIndices;
  std::function<std::string(const std::string& prefix, const std::string& item)> menuCommandId;
  std::function<std::optional<bridge::DomainShortcutDef>(const std::string& id)> shortcutById;
  std::function<std::string(const std::string& keys, bool apple)> shortcutDisplay;

  static PaletteNative bridgeClient();
};

// The calls in force (the bridge client unless replaced). Replacing is for
// tests; it returns the previous set.
const PaletteNative& paletteNative();
PaletteNative setPaletteNative(PaletteNative native);

// The fixed shortcut id of a page command, for the three pages that show one.
std::optional<QString> pageShortcutId(const QString& pageId);

// The ShortcutDef of a native shortcut id; throws std::logic_error
// "No element" for an id that the native table lacks.
ShortcutDef shortcutById(const QString& id);
// The display text of shortcut keys ("Mod+K" gives "Ctrl+K").
QString shortcutDisplay(const QString& keys, bool apple = false);

// The page commands for the signed-in user, in menu order.
std::vector<AppPaletteCommand> buildPaletteCommands(const MenuGates& gates, const ui::TovraLocalizations& l10n);

// The settings commands; empty when the settings page is out of reach.
std::vector<AppPaletteCommand> buildSettingsPaletteCommands(const MenuGates& gates,
                                                            const std::vector<SettingsSearchEntry>& index,
                                                            const ui::TovraLocalizations& l10n);
std::vector<AppPaletteCommand> buildSettingsPaletteCommands(const MenuGates& gates, bool offersHaptics,
                                                            const ui::TovraLocalizations& l10n, bool browserSignIn,
                                                            const SettingsSearchIndex& index);

// The commands that match the query, in the native filter's order.
std::vector<AppPaletteCommand> filterCommands(const std::vector<AppPaletteCommand>& commands, const QString& query);

// Whether the palette is open; false at start.
class PaletteOpenController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  bool isOpen() const { return open_; }
  void set(bool open);

 signals:
  void changed(bool open);

 private:
  bool open_ = false;
};

// The palette-open flag of the app (one per process).
PaletteOpenController& paletteOpenProvider();

}  // namespace tovra::app::shell
