#pragma once
// The root view above the router: applies the theme, wraps the routed screen
// in the window frame when the window has our own caption, and keeps the
// active workspace's store open for the session.
#include <QWidget>
#include <functional>
#include <optional>

#include "app/shell/app_shell.h"
#include "app/shell/device_prefs.h"
#include "app/shell/global_hooks.h"
#include "app/shell/providers_core.h"
#include "app/shell/router.h"

namespace tovra::app::shell {

class MainWindow;

// What the app's feature side hands the root view: its gate screens and
// this run's entry choice, which the gates read. The back-office shell
// around pages is the root view's own.
struct RootViewParts {
  RouterScreens screens;
  // This run's effective entry choice; unset: the stored device preference.
  std::function<std::optional<EntryChoice>()> entryChoice;
  // Given the root view's re-gate call: the parts call it whenever what
  // entryChoice reads has changed.
  std::function<void(std::function<void()> regate)> watch;

  // The back-office shell's reads of the feature side: completes one
  // rebuild's state (company name, records, LAN, sync, sign-in).
  std::function<void(AppShellState& state)> shellState;
  // Called once, when the first shell is built, with a call that refreshes
  // the shown shell: the parts keep what shellState reads (and the services
  // the back office runs) watched, and call it on every change.
  std::function<void(std::function<void()> refreshShell)> watchShell;
  // Called when a shell is shown while none is, with the shell's page
  // opening (leave guards and page gates apply): the parts start what lives
  // only as long as the back office shows (its listeners and kept-alive
  // services) and answer the call that stops it, made once the last shown
  // shell is gone.
  std::function<std::function<void()>(std::function<void(const QString& pageId)> openPage)> shellShown;
  // The status bar's sync and update items, given the shell.
  std::function<std::optional<ui::TovraStatusItem>(QWidget* shell)> syncItem;
  std::function<std::optional<ui::TovraStatusItem>(QWidget* shell)> updateItem;
  std::function<void(QWidget* context, const QString& label, int queued)> showSavedStatusDetail;
  std::function<void(QWidget* context)> showTillSessions;
  std::function<void()> lock;
  // The hooks only the feature side can fill (device label, app version,
  // last sync time); the root view fills the two that open pages.
  GlobalHooks globalHooks;
};

// Builds the parts for a container; `owner` outlives them (the root view).
using RootViewComposer = std::function<RootViewParts(ProviderContainer& container, QWidget* owner)>;

// Builds the root view for a container (the process's, or a test's).
QWidget* buildRootView(ProviderContainer& container, MainWindow& window, const RootViewComposer& composer = {});

}  // namespace tovra::app::shell
