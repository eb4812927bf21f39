#include "app/features/composition/app_startup.h"

#include "app/features/cloud/cloud_access.h"
#include "app/features/cloud/sync_providers.h"
#include "app/features/composition/root_composition.h"
#include "app/features/updates/update_health_gate.h"

namespace tovra::app::features::composition {

std::vector<shell::Override> featureOverrides() {
  std::vector<shell::Override> overrides = cloud::tovraCloudOverrides();
  overrides.push_back(cloud::cloudSyncSetUpBinding());
  return overrides;
}

StartupHooks startupHooks() {
  StartupHooks hooks;
  hooks.composeRootView = composeRootView;
  hooks.overrides = featureOverrides();
  hooks.workspaceGate = updates::platformUpdateHealthGate;
  hooks.onFirstFrame = updates::markFirstFrameDrawn;
  return hooks;
}

}  // namespace tovra::app::features::composition
