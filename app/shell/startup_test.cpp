#include "app/shell/startup.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tovra::app
