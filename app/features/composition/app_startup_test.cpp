#include "app/features/composition/app_startup.h"

#include <gtest/gtest.h>

#include "app/features/cloud/cloud_access.h"
#include "app/shell/app_version.h"

namespace tovra::app::features::composition {
namespace {

TEST(AppStartup, TheHooksComposeTheRootViewAndBindTheFeatureSide) {
  const StartupHooks hooks = startupHooks();
  EXPECT_TRUE(hooks.composeRootView);
  EXPECT_FALSE(hooks.onFirstFrame);
  shell::ProviderContainer container(shell::startupOverrides(hooks.overrides, nullptr, false));
  // The cloud binding: the push registration's app version is the app's.
  EXPECT_EQ(container.read(cloud::pushAppVersionProvider), shell::appVersionText());
}

}  // namespace
}  // namespace tovra::app::features::composition
