#include "app/ui/theme.h"

#include <gtest/gtest.h>

namespace tovra::app::ui {
namespace {

TEST(CompactTokens, LightAndDarkRules) {
  const TovraCompactTokens& light = TovraCompactTokens::light();
  const TovraCompactTokens& dark = TovraCompactTokens::dark();
  EXPECT_FALSE(light.isDark());
  EXPECT_TRUE(dark.isDark());
  EXPECT_EQ(light.scrim().rgba(), 0x570F2B47u);
  EXPECT_EQ(dark.scrim().rgba(), 0x8C000000u);
  EXPECT_EQ(light.fill(), light.ink);
  EXPECT_EQ(dark.fill(), QColor(Qt::white));
  EXPECT_EQ(light.onFill(), light.surface);
  EXPECT_EQ(dark.onFill(), dark.canvas);
  EXPECT_EQ(withAlpha(light.wait, 0.17).rgba(), 0x2BD2932Au);

  // A canvas whose luminance is at the 0.2 line counts as light.
  TovraCompactTokens edge = dark;
  edge.canvas = QColor::fromRgbF(0.4850f, 0.4850f, 0.4850f);  // luminance just above 0.2
  EXPECT_GE(relativeLuminance(edge.canvas), 0.2);
  EXPECT_FALSE(edge.isDark());
  edge.canvas = QColor::fromRgbF(0.48f, 0.48f, 0.48f);
  EXPECT_LT(relativeLuminance(edge.canvas), 0.2);
  EXPECT_TRUE(edge.isDark());
}

TEST(Breakpoints, OnlyTheWidthCounts) {
  struct Case {
    double width;
    TovraBreakpoint expected;
  };
  for (const Case& c : std::vector<Case>{{0, TovraBreakpoint::compact},
                                         {599.9, TovraBreakpoint::compact},
                                         {600, TovraBreakpoint::medium},
                                         {899, TovraBreakpoint::medium},
                                         {900, TovraBreakpoint::expanded},
                                         {std::nan(""), TovraBreakpoint::expanded}}) {
    EXPECT_EQ(breakpointForWidth(c.width), c.expected) << c.width;
  }
  EXPECT_TRUE(isCompactWidth(390));
  EXPECT_FALSE(isCompactWidth(600));
}

}  // namespace
}  // namespace tovra::app::ui
