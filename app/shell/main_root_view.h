#pragma once
// The root view above the router: applies the theme, wraps the routed screen
// in the window frame when the window has our own caption, and keeps the
// active workspace's store open for the session.
#include <QWidget>

#include "app/shell/providers_core.h"

namespace tovra::app::shell {

class MainWindow;

// Builds the root view for a container (the process's, or a test's).
QWidget* buildRootView(ProviderContainer& container, MainWindow& window);

// The palette of the light or the dark theme.
QPalette tovraPalette(bool dark);

}  // namespace tovra::app::shell
