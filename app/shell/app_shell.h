#pragma once
// AppShell: the frame around every back-office page. Around the page body it
// lays out the chrome bar, the tab bar, the side menu and the status bar on
// desktop-width windows, or the compact chrome bar and the bottom navigation
// on phone-width windows (narrower than 600 logical pixels), and binds the
// keyboard shortcuts and back keys.
//
// The shell keeps no state of its own: every refresh derives an
// AppShellModel from the state source (deriveAppShell, a pure function) and
// applies it to widgets that persist. Every way of leaving a tab goes
// through the TabNavigator, which asks the tab's leave guard first.

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell/app_menu.h"
#include "app/shell/chrome_actions.h"
#include "app/shell/global_hooks.h"
#include "app/shell/menu_gates.h"
#include "app/shell/page_registry.h"
#include "app/shell/tabs_state.h"
#include "app/shell/theme_mode.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/status_bar.h"

class QVBoxLayout;

namespace tovra::app::ui {
class TovraAppMenu;
class TovraBottomNav;
class TovraChromeBar;
class TovraStatusBar;
class TovraTabBar;
}  // namespace tovra::app::ui

namespace tovra::app::shell {

class TabNavigator;
class TabsController;
class TovraShortcuts;

// What one rebuild reads of the app's providers.
struct AppShellState {
  bool locked = false;
  int signedInCount = 0;
  std::optional<SignedInUserView> user;
  // The workspace settings' company name, raw; blank while none is known.
  QString companyName;
  QString workspaceSubtitle;
  MenuGates gates;
  PageAccess access;
  AttentionCounts counts;
  std::vector<std::pair<QString, TovraModuleSignal>> moduleSignals;
  std::optional<SetupChecklistView> checklist;
  std::optional<std::pair<int, int>> seatedTables;
  QSet<QString> expandedMore;
  // LAN.
  bool lanClient = false;
  QString hubHost;
  HubState hubState = HubState::notJoined;
  bool lanServerRunning = false;
  int refusedWrites = 0;
  int heldWrites = 0;
  // Sync.
  QString savedStatusLabel;  // the status-line form of the saved-status text
  int queuedChanges = 0;     // 0 while unknown
  ThemeMode themeMode = ThemeMode::system;
  bool menuPinned = false;
  std::vector<ui::TovraChromeButton> reportActions;
};

enum class StatusTone { plain, danger, warning, success, muted };

struct ShellStatusItem {
  QString key;
  QString label;
  StatusTone tone = StatusTone::plain;
  QString icon;
  int iconSize = 14;
  bool operator==(const ShellStatusItem&) const = default;
};

struct AppShellModel {
  bool phoneWidth = false;
  QString companyName;  // trimmed; empty when none is known, never a stand-in
  std::optional<QString> currentPageId;
  std::optional<QString> activeTabId;
  QString pageTitle;
  QString windowTitle;
  std::vector<TovraModule> visibleModules;
  bool sideMenuShown = false;
  std::optional<QString> currentModule;
  std::optional<QString> highlightedPageId;
  bool onMenuPage = false;
  bool backAction = false;   // a tab is active: back or close tab
  bool chromeBack = false;   // phone width, off menu pages
  bool posReachable = false;
  QString workspaceInitials;
  // Tab bar (desktop).
  std::vector<std::pair<QString, QString>> tabs;  // page id, label
  bool homeTabShown = false;
  bool newTabShown = false;
  // Bottom navigation (phone): id, label, emphasised.
  struct NavItem {
    QString id;
    QString label;
    TovraModuleSignal signal = TovraModuleSignal::none;
    bool emphasised = false;
    bool operator==(const NavItem&) const = default;
  };
  std::vector<NavItem> bottomNav;
  // Status bar (desktop).
  std::vector<ShellStatusItem> statusLeading;
  std::optional<ShellStatusItem> statusMiddle;  // none: the saved status
  std::vector<ShellStatusItem> statusTrailing;  // after the sync and update items
  int statusPadding = 20;
};

AppShellModel deriveAppShell(const QString& location, const AppShellState& state, const TabsState& tabs,
                             bool phoneWidth, const ui::TovraLocalizations& catalogue);

// The page id a menu highlights for a page: the page itself, or for a list
// view ("/app/sales/orders?view=unpaid") the page of the path before "?".
std::optional<QString> highlightedPageIdFor(const TovraPage* currentPage);

// What a hard sync with the cloud came to: success, or a failure with the
// hard-sync failure's own message when it has one.
struct HardSyncOutcome {
  bool ok = false;
  std::optional<QString> message;
};

// The status bar's hard sync: awaits the sync and, while the context is still
// there, shows "Cloud sync finished." or the failure (its own message, else
// a general one that says the local changes are safe). Changes nothing else.
QCoro::Task<> hardSyncFromStatus(QPointer<QWidget> context, std::function<QCoro::Task<HardSyncOutcome>()> hardSync);

class AppShell : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    TabNavigator* navigator = nullptr;
    std::function<void(const QString& location)> go;
    std::function<AppShellState()> state;
    std::function<void(const QString& pageId)> openPage;  // openTovraPage
    std::function<void()> commandPalette;
    std::function<void()> cycleTheme;
    std::function<void(bool)> setMenuPinned;
    std::function<void()> lock;
    std::function<void()> showTillSessions;
    std::function<void()> showPrivacyScreen;
    // Opens the saved-status detail for the saved-status text and the
    // number of queued changes.
    std::function<void(const QString& label, int queued)> showSavedStatusDetail;
    std::function<void(const QString& moduleId, bool)> setMoreExpanded;
    ChromeActionServices chrome;
    // The sync and update items of the status bar (their own subsystems
    // build them), given the shell as the context of their actions; none
    // shows a plain sync item and no update item.
    std::function<std::optional<ui::TovraStatusItem>(QWidget* shell)> syncItem;
    std::function<std::optional<ui::TovraStatusItem>(QWidget* shell)> updateItem;
    // The process-wide hooks this shell fills where they are still empty
    // (on every rebuild; a filled hook is kept).
    GlobalHooks globalHooks;
  };

  AppShell(Services services, QWidget* parent = nullptr);
  ~AppShell() override;

  // Shows a location and its page body (the shell takes the body).
  void setPage(const QString& location, QWidget* body);
  const QString& location() const { return location_; }
  // Rebuilds from the state source.
  void refresh();
  const AppShellModel& model() const { return model_; }
  // The menu-bar tree of the last rebuild, for a platform menu bar to show.
  const std::vector<AppMenu>& menuTree() const { return menuTree_; }

  // Opens the menu drawer (phone), optionally on a module.
  void openDrawer(const std::optional<QString>& moduleId = std::nullopt);
  // The system back: runs the back handler; false when there is none (no
  // tab active) and the system may leave the shell. Does nothing while
  // locked.
  bool systemBack();
  TovraShortcuts* shortcuts() const { return shortcuts_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void apply(const AppShellState& state);
  TabsController* tabs() const;
  void openAsTab(const QString& pageId);

  Services services_;
  QString location_;
  AppShellModel model_;
  std::vector<AppMenu> menuTree_;
  bool lockedNow_ = false;
  QPointer<QWidget> body_;
  ui::TovraChromeBar* chromeBar_ = nullptr;
  ui::TovraTabBar* tabBar_ = nullptr;
  ui::TovraAppMenu* sideMenu_ = nullptr;
  ui::TovraBottomNav* bottomNav_ = nullptr;
  ui::TovraStatusBar* statusBar_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* bodySlot_ = nullptr;
  TovraShortcuts* shortcuts_ = nullptr;
};

}  // namespace tovra::app::shell
