#pragma once
// The chrome bar's two lists for the page in front: its buttons (chrome
// actions) and the items of the "More actions" overflow menu. Both are pure
// functions of plain inputs, rebuilt on every rebuild of the shell.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/shell/gates.h"
#include "app/shell/menu_gates.h"
#include "app/ui/chrome_bar.h"
#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

// The state of the LAN hub as a joined till sees it.
enum class HubState { notJoined, checking, connected, unreachable, unpaired };

struct ChromeActionServices {
  std::function<void()> showAddUser;
  std::function<void()> showBarcodeLabelDialog;
  std::function<void(const QString& pageId)> openPage;  // openTovraPage
  std::function<void()> retryHub;
  std::function<void()> confirmLeaveHub;
  std::function<void()> toggleLanServer;
};

struct ChromeActionInputs {
  std::optional<QString> pageId;
  PageAccess access;
  bool lanClient = false;  // this device is a till joined to a hub
  HubState hubState = HubState::notJoined;
  bool lanServerRunning = false;
  std::shared_ptr<const ui::TovraLocalizations> catalogue;
};

// The buttons of a page. A page the user may not open gets none, whatever
// its id (support excepted).
std::vector<ui::TovraChromeButton> chromeActionsFor(const ChromeActionInputs& inputs,
                                                    const ChromeActionServices& services);

// The shell's actions: the page's own, then the current report's; on the
// home and cloud dashboards the report's buttons move into the overflow menu.
std::vector<ui::TovraChromeButton> shellChromeActions(std::vector<ui::TovraChromeButton> pageActions,
                                                      const std::vector<ui::TovraChromeButton>& reportActions,
                                                      const std::optional<QString>& currentPageId);

struct OverflowServices {
  std::function<void()> showOpenTabsSheet;
  std::function<void(const QString& pageId)> openPage;   // openTovraPage
  std::function<void(const QString& pageId)> openAsTab;  // open as a tab and go to it
  std::function<void()> commandPalette;
  std::function<void()> showPrivacyScreen;
  std::function<void()> showTillSessions;
  std::function<void()> lock;
};

struct OverflowInputs {
  bool phoneWidth = false;
  int openTabs = 0;
  std::optional<QString> currentPageId;
  MenuGates gates;
  std::shared_ptr<const ui::TovraLocalizations> catalogue;
};

std::vector<ui::TovraMenuItem> overflowMenuItems(const OverflowInputs& inputs, const OverflowServices& services);

}  // namespace tovra::app::shell
