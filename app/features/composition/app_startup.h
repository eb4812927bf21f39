#pragma once
// The app's start as the features complete it: the shell's start-up hooks
// filled with the root view's parts and the feature side's overrides of the
// process container.
#include <vector>

#include "app/shell/providers_core.h"
#include "app/shell/startup.h"

namespace tovra::app::features::composition {

// The feature side's overrides of the process container, in order: the
// cloud binding, then whether cloud sync is set up.
std::vector<shell::Override> featureOverrides();

// The start-up hooks of the app; onFirstFrame is left for the caller.
StartupHooks startupHooks();

}  // namespace tovra::app::features::composition
