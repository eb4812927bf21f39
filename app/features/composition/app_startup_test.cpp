#include "app/features/composition/app_startup.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/features/cloud/cloud_access.h"
#include "app/features/updates/update_health_gate.h"
#include "app/shell/app_version.h"
#include "app/shell/providers_records.h"

namespace tovra::app::features::composition {
namespace {

QCoro::Task<void> noteFirstFrame(bool& drawn) {
  co_await updates::firstFrameDrawn();
  drawn = true;
}

TEST(AppStartup, TheHooksComposeTheRootViewAndBindTheFeatureSide) {
  const StartupHooks hooks = startupHooks();
  EXPECT_TRUE(hooks.composeRootView);
  // The update health gate guards every workspace opening and learns of the
  // first frame.
  EXPECT_TRUE(hooks.workspaceGate);
  bool drawn = false;
  auto waiting = noteFirstFrame(drawn);
  EXPECT_FALSE(drawn);
  ASSERT_TRUE(hooks.onFirstFrame);
  hooks.onFirstFrame();
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawn; }));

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
