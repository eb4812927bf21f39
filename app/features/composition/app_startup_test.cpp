#include "app/features/composition/app_startup.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/features/cloud/cloud_access.h"
#include "app/shell/app_version.h"
#include "app/shell/providers_records.h"

namespace tovra::app::features::composition {
namespace {

TEST(AppStartup, TheHooksComposeTheRootViewAndBindTheFeatureSide) {
  const StartupHooks hooks = startupHooks();
  EXPECT_TRUE(hooks.composeRootView);
  EXPECT_FALSE(hooks.onFirstFrame);
  native::SettingsEntity linked;
  linked.payload = R"({"sync":{"tokenType":"Bearer","token":"t","uploadEndpoint":"u","shapeBaseUrl":"s"}})";
  std::vector<shell::Override> overrides = hooks.overrides;
  overrides.push_back(
      shell::overrideWithValue(shell::settingsProvider, std::optional<native::SettingsEntity>(linked)));
  shell::ProviderContainer container(shell::startupOverrides(overrides, nullptr, false));
  // The cloud binding: the push registration's app version is the app's.
  EXPECT_EQ(container.read(cloud::pushAppVersionProvider), shell::appVersionText());
  // The shell learns that cloud sync is set up.
  auto subscription = container.listen(shell::cloudSyncSetUpProvider, [](const bool&) {});
  EXPECT_TRUE(QTest::qWaitFor([&] { return container.read(shell::cloudSyncSetUpProvider); }));
}

}  // namespace
}  // namespace tovra::app::features::composition
