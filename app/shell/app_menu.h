#pragma once
// What the menus show: the content of a module (primary action, attention
// rows, sections of entries, a "More" section for pages that simple mode
// hides), the workspace and user identities at the top of the side menu, the
// module a page belongs to, and the menu-bar tree. All of it is derived from
// MenuGates and plain inputs on every rebuild of the shell.

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell/menu_gates.h"
#include "app/shell/page_registry.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/side_menu.h"

namespace tovra::app::shell {

// The module of a page: online-orders belongs to restaurant while that module
// is visible, else to sales; a page id belongs to the first module whose flat
// list holds it; a settings location without page id to the module of
// settings; otherwise the second path segment when it names a visible module.
std::optional<QString> moduleFor(const std::optional<QString>& pageId, const QString& location,
                                 const QStringList& visibleModuleIds);

// The set-up checklist as the menus read it (none once complete).
struct SetupChecklistView {
  int done = 0;
  bool complete = false;
};

struct MenuContentInputs {
  MenuGates gates;
  AttentionCounts counts;
  std::optional<SetupChecklistView> checklist;
  std::optional<std::pair<int, int>> seatedTables;  // (seated, total)
  QSet<QString> expandedMore;                       // modules whose More section is open
  std::shared_ptr<const ui::TovraLocalizations> catalogue;
  std::function<void(const QString& pageId)> openPage;
  std::function<void()> openApprovalsWaiting;
  std::function<void()> showApprovalsInbox;
  std::function<void(const QString& moduleId, bool expanded)> setMoreExpanded;
};

// The content of a module's menu; empty for an unknown module.
ui::TovraMenuContent buildMenuContent(const QString& moduleId, const MenuContentInputs& inputs);

// The identities at the top of the side menu.
struct SignedInUserView {
  QString name;
  QString email;
  std::optional<QString> roleLabel;  // the access label of the role, when the user has one
};

struct MenuIdentityInputs {
  QString companyName;
  QString workspaceSubtitle;  // of the getting-started feature
  std::optional<SignedInUserView> user;
  MenuGates gates;
  std::shared_ptr<const ui::TovraLocalizations> catalogue;
  std::function<void(const QString& pageId)> openPage;
  std::function<void()> changePin;
  std::function<void()> changePassword;
  std::function<void()> lock;
  std::function<void()> cycleTheme;
  std::function<void()> signOut;
};

struct MenuIdentities {
  std::optional<ui::TovraMenuIdentity> user;
  ui::TovraMenuIdentity workspace;
};
MenuIdentities menuIdentities(const MenuIdentityInputs& inputs);

// The menu-bar tree.
enum class EditKind { cut, copy, paste, selectAll };

struct AppMenuCommand {
  enum class Kind { none, openPage, posMode, closeTab, commandPalette, edit };
  Kind kind = Kind::none;
  QString pageId;
  EditKind edit = EditKind::cut;
  bool operator==(const AppMenuCommand&) const = default;
};

struct AppMenuEntry {
  QString label;
  AppMenuCommand command;
  std::optional<QString> shortcutId;
  std::optional<QString> platformItem;  // "quit", "minimize"
  bool separator = false;
  bool operator==(const AppMenuEntry&) const = default;
};

struct AppMenu {
  QString label;
  std::vector<AppMenuEntry> entries;
};

std::vector<AppMenu> buildAppMenuTree(
    const std::function<QString(const QString& pageId, const QString& label)>& entryLabel,
    const std::function<bool(const QString& pageId)>& entryReachable,
    const std::vector<std::pair<QString, std::vector<TovraFlatMenuRecord>>>& flatMenus,
    const std::function<bool(const QString& moduleId, const QStringList& pageIds)>& moduleVisible,
    const std::vector<std::pair<QString, QString>>& modules);

}  // namespace tovra::app::shell
