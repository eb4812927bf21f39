#pragma once
// The app's start as the features complete it: the shell's start-up hooks
// filled with the root view's parts, the feature side's overrides of the
// process container and the update health gate, which waits for the first
// frame.
#include <vector>

#include "app/shell/providers_core.h"
#include "app/shell/startup.h"

namespace tovra::app::features::composition {

// The feature side's overrides of the process container, in order: the
// cloud binding, then whether cloud sync is set up.
std::vector<shell::Override> featureOverrides();

// The start-up hooks of the app. onFirstFrame tells the update health gate
// that the first frame is drawn; a caller that adds its own calls it too.
StartupHooks startupHooks();

}  // namespace tovra::app::features::composition
