#pragma once
// The root view above the router: applies the theme, wraps the routed screen
// in the window frame when the window has our own caption, and keeps the
// active workspace's store open for the session.
#include <QWidget>
#include <functional>
#include <optional>

#include "app/shell/device_prefs.h"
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
};

// Builds the parts for a container; `owner` outlives them (the root view).
using RootViewComposer = std::function<RootViewParts(ProviderContainer& container, QWidget* owner)>;

// Builds the root view for a container (the process's, or a test's).
QWidget* buildRootView(ProviderContainer& container, MainWindow& window, const RootViewComposer& composer = {});

// The palette of the light or the dark theme.
QPalette tovraPalette(bool dark);

}  // namespace tovra::app::shell
