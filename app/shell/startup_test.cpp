#include "app/shell/startup.h"

#include <gtest/gtest.h>

#include "app/native/write_wiring.h"
#include "app/shell/device_prefs.h"
#include "app/shell/l10n/app_locale.h"
#include "app/shell/window_frame.h"
#include "app/ui/feedback.h"
#include "testing/temp_dir.h"

namespace tovra::app {
namespace {

TEST(Startup, LaunchedAtLoginOnlyForTheExactSwitch) {
  EXPECT_TRUE(launchedAtLogin({"--lang", "--autostart"}));
  EXPECT_FALSE(launchedAtLogin({}));
  EXPECT_FALSE(launchedAtLogin({"--Autostart", "--autostart=1"}));
}

TEST(Startup, WithoutADisplayItSaysSoAndEndsWithThree) {
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  char program[] = "tovra_app";
  char* argv[] = {program, nullptr};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runApp(1, argv), 3);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Tovra needs a graphical display"),
            std::string::npos);
}

TEST(Startup, RefusalTextAndFeedbackSwitchesFollowTheProviders) {
  tovra::testing::TempDir dir;
  shell::setDeviceLocalesSource([] { return QStringList{"en-US"}; });
  shell::ProviderContainer container({shell::overrideWithValue(
      shell::devicePrefsFileProvider, QString::fromStdString((dir.path() / "device.json").string()))});
  auto& feedback = ui::TovraFeedback::instance();
  {
    auto hooks = shell::bindRootHooks(container);
    EXPECT_EQ(native::HubManagedWrite().reason(),
              "This is managed on the main device. Make the change there.");
    EXPECT_TRUE(feedback.haptics);
    EXPECT_TRUE(feedback.scanSounds);

    auto prefs = container.notifier(shell::devicePreferencesProvider);
    prefs->setLanguageCode("sw");
    EXPECT_EQ(native::HubManagedWrite().reason(), "Hii inasimamiwa kwenye kifaa kikuu. Fanya badiliko hapo.");
    prefs->setHaptics(false);
    prefs->setScanSounds(false);
    EXPECT_FALSE(feedback.haptics);
    EXPECT_FALSE(feedback.scanSounds);

    prefs->setLanguageCode("en");
    prefs->setScanSounds(true);
    EXPECT_EQ(std::string(native::HubManagedWrite().what()),
              "This is managed on the main device. Make the change there.");
    EXPECT_TRUE(feedback.scanSounds);
    EXPECT_FALSE(feedback.haptics);
  }
  shell::setDeviceLocalesSource({});
  native::HubManagedWrite::describe = [] { return std::string(native::HubManagedWrite::kDefaultText); };
  feedback.haptics = feedback.scanSounds = true;
}

shell::Provider<int> featureSideValue("featureSideValue", [](shell::Ref&) { return 0; });

TEST(Startup, OverridesBindTheFeatureSideAndTheLaunchFlag) {
  for (const bool autostarted : {true, false}) {
    shell::ProviderContainer container(
        shell::startupOverrides({shell::overrideWithValue(featureSideValue, 7)}, nullptr, autostarted));
    EXPECT_EQ(container.read(featureSideValue), 7);
    EXPECT_EQ(container.read(shell::launchedAtLoginProvider), autostarted);
    EXPECT_EQ(container.read(shell::windowControlsProvider), nullptr);
  }
}

}  // namespace
}  // namespace tovra::app
