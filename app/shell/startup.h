#pragma once
// The app's start: checks for a display, starts the bridge, starts the
// feature side's workspace gate (the update health gate: every workspace
// opening waits for it), prepares the frameless main window, builds the
// process's provider container with the start-up overrides, keeps the
// refusal text and the feedback switches in step with the providers, opens
// the active workspace's store and shows the root view (the router's first
// route), unless the run was started at log-in.
#include <QCoroTask>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/main_root_view.h"
#include "app/shell/providers_core.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/window_controls.h"

namespace tovra::app {

// What the feature side hands the start (app/features/composition fills it);
// the shell starts without any of it.
struct StartupHooks {
  // Called once the main window has painted its first frame.
  std::function<void()> onFirstFrame;
  // The feature side's gate screens and entry choice for the root view.
  shell::RootViewComposer composeRootView;
  // The feature side's overrides of the process container (the cloud
  // binding, whether cloud sync is set up); they come before the shell's own.
  std::vector<shell::Override> overrides;
  // Made once the core library has started, and started at once so that it
  // runs while the window is built: the step every workspace opening waits
  // for (the update health gate). Unset: openings do not wait.
  std::function<std::function<QCoro::Task<void>()>()> workspaceGate;
};

// Starts the app: returns the process exit code (0, 1 when the bridge or the
// window cannot be started, 3 without a display).
int runApp(int argc, char** argv, StartupHooks hooks = {});

// Whether the entry arguments ask for a start at log-in ("--autostart").
bool launchedAtLogin(const std::vector<std::string>& arguments);

namespace shell {
// True when the program was started at log-in; overridden by start-up.
extern Provider<bool> launchedAtLoginProvider;

// The refusal text of a change that only the main device may make, in the
// catalogue's language.
QString hubManagedRefusalText(const ui::TovraLocalizations& catalogue);

// Keeps the process-wide settings that follow providers in step for as long
// as the subscriptions live: the hub-managed refusal text follows the app
// locale, the shared feedback switches follow the device preferences.
std::vector<Subscription> bindRootHooks(ProviderContainer& container);

// The overrides of the process container, in order: the feature side's, the
// window controls when there are any, the launched-at-login flag.
std::vector<Override> startupOverrides(std::vector<Override> featureOverrides,
                                       ui::TovraWindowControls* controls, bool launchedAtLogin);
}  // namespace shell

}  // namespace tovra::app
