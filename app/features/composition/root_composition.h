#pragma once
// The root view's parts that live above the shell: the "/start" entry choice
// screen and this run's entry choice, kept for the session.
#include "app/shell/main_root_view.h"

namespace tovra::app::features::composition {

shell::RootViewParts composeRootView(shell::ProviderContainer& container, QWidget* owner);

}  // namespace tovra::app::features::composition
