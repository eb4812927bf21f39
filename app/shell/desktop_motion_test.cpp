#include "app/shell/desktop_motion.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

TEST(DesktopMotion, TheEnvironmentDecidesElseTheDesktopSwitch) {
  struct Case {
    std::optional<std::string_view> environment;
    std::optional<bool> animationsEnabled;
    bool reduce;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {std::nullopt, true, false},
      {std::nullopt, false, true},
      {"1", true, true},
      {"0", false, false},
      {"yes", false, true},
      {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reduceMotionFrom(c.environment, c.animationsEnabled), c.reduce)
        << c.environment.value_or("<unset>") << " " << c.animationsEnabled.value_or(-1);
  }
}

}  // namespace
}  // namespace tovra::app::shell
