#include "app/features/composition/app_startup.h"

#include "app/features/cloud/cloud_access.h"
#include "app/features/composition/root_composition.h"

namespace tovra::app::features::composition {

std::vector<shell::Override> featureOverrides() { return cloud::tovraCloudOverrides(); }

StartupHooks startupHooks() {
  StartupHooks hooks;
  hooks.composeRootView = composeRootView;
  hooks.overrides = featureOverrides();
  return hooks;
}

}  // namespace tovra::app::features::composition
