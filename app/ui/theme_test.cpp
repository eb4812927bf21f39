#include "app/ui/theme.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <limits>

#include "app/ui/on_surface.h"
#include "app/ui/tovra_theme.h"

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
  for (const Case& c :
       std::vector<Case>{{0, TovraBreakpoint::compact},
                         {599.9, TovraBreakpoint::compact},
                         {600, TovraBreakpoint::medium},
                         {899, TovraBreakpoint::medium},
                         {900, TovraBreakpoint::expanded},
                         {std::nan(""), TovraBreakpoint::expanded},
                         {std::numeric_limits<double>::infinity(), TovraBreakpoint::expanded}}) {
    EXPECT_EQ(breakpointForWidth(c.width), c.expected) << c.width;
  }
  EXPECT_TRUE(isCompactWidth(390));
  EXPECT_FALSE(isCompactWidth(600));
  QWidget view;
  view.resize(599, 2000);
  EXPECT_EQ(breakpointOf(&view), TovraBreakpoint::compact);
  view.resize(900, 10);
  EXPECT_EQ(breakpointOf(&view), TovraBreakpoint::expanded);
}

TEST(CompactTokens, DerivedColoursOfBothSets) {
  struct Case {
    const char* name;
    QColor (TovraCompactTokens::*member)() const;
    QRgb light, dark;
  };
  const Case cases[] = {
      {"scrim", &TovraCompactTokens::scrim, 0x570F2B47, 0x8C000000},
      {"onFillSoft", &TovraCompactTokens::onFillSoft, 0x29FFFFFF, 0x1A101820},
      {"waitTint", &TovraCompactTokens::waitTint, 0x2BD2932A, 0x2BE2A742},
      {"fill", &TovraCompactTokens::fill, 0xFF0F2B47, 0xFFFFFFFF},
      {"onFill", &TovraCompactTokens::onFill, 0xFFFFFFFF, 0xFF101820},
      {"waitInk", &TovraCompactTokens::waitInk, 0xFF8F6209, 0xFFEDBB62},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((TovraCompactTokens::light().*c.member)().rgba(), c.light) << c.name;
    EXPECT_EQ((TovraCompactTokens::dark().*c.member)().rgba(), c.dark) << c.name;
  }
}

TEST(CompactTokens, LerpBlendsEveryColour) {
  const TovraCompactTokens& light = TovraCompactTokens::light();
  const TovraCompactTokens& dark = TovraCompactTokens::dark();
  EXPECT_EQ(light.lerp(nullptr, 0.5), light);
  EXPECT_EQ(light.lerp(&dark, 0), light);
  EXPECT_EQ(light.lerp(&dark, 1), dark);
  const TovraCompactTokens half = light.lerp(&dark, 0.5);
  EXPECT_NEAR(half.canvas.redF(), (light.canvas.redF() + dark.canvas.redF()) / 2, 1e-3);
  EXPECT_NEAR(half.waitWash.alphaF(), (light.waitWash.alphaF() + dark.waitWash.alphaF()) / 2, 1e-3);
  EXPECT_EQ(half.accent, light.accent);  // equal in both sets
}

// The kit's colours that the tokens fill, in both themes.
TEST(TovraTheme, KitColoursOfBothThemes) {
  const TovraKitColors light = TovraTheme::light({}).kit;
  const TovraKitColors dark = TovraTheme::dark({}).kit;
  struct Case {
    const char* name;
    QColor TovraKitColors::*member;
    QRgb light, dark;
  };
  const Case cases[] = {
      {"background", &TovraKitColors::background, 0xFFF5F3EC, 0xFF101820},
      {"foreground", &TovraKitColors::foreground, 0xFF0F2B47, 0xFFF2F5F7},
      {"card", &TovraKitColors::card, 0xFFFFFFFF, 0xFF17222C},
      {"cardForeground", &TovraKitColors::cardForeground, 0xFF0F2B47, 0xFFF2F5F7},
      {"popover", &TovraKitColors::popover, 0xFFFFFFFF, 0xFF17222C},
      {"primary", &TovraKitColors::primary, 0xFF0F2B47, 0xFFF2F5F7},
      {"primaryForeground", &TovraKitColors::primaryForeground, 0xFFFFFFFF, 0xFF0F2B47},
      {"secondary", &TovraKitColors::secondary, 0x120F2B47, 0x12F2F4F6},
      {"muted", &TovraKitColors::muted, 0x0F0F2B47, 0x0FF2F4F6},
      {"mutedForeground", &TovraKitColors::mutedForeground, 0xFF55657A, 0xFFA9B6C3},
      {"accent", &TovraKitColors::accent, 0x120F2B47, 0x12F2F4F6},
      {"destructive", &TovraKitColors::destructive, 0xFFD9534F, 0xFFEC6F6B},
      {"textOnDestructive", &TovraKitColors::textOnDestructive, 0xFFFFFFFF, 0xFFFFFFFF},
      {"info", &TovraKitColors::info, 0xFF0F2B47, 0xFFF2F5F7},
      {"success", &TovraKitColors::success, 0xFF23B478, 0xFF23B478},
      {"successForeground", &TovraKitColors::successForeground, 0xFF0E9A57, 0xFF3DCB8F},
      {"warning", &TovraKitColors::warning, 0xFFFD9A00, 0xFFFD9A00},
      {"warningForeground", &TovraKitColors::warningForeground, 0xFFBB4D00, 0xFFFFBA00},
      {"border", &TovraKitColors::border, 0x140F2B47, 0x12FFFFFF},
      {"input", &TovraKitColors::input, 0x240F2B47, 0x29F2F5F7},
      {"ring", &TovraKitColors::ring, 0x730F2B47, 0x73F2F5F7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((light.*c.member).rgba(), c.light) << c.name;
    EXPECT_EQ((dark.*c.member).rgba(), c.dark) << c.name;
  }
}

TEST(TovraTheme, TextSizesFollowTheTypography) {
  TovraTypography typography;
  typography.interface.size = 15;
  typography.title = {"geist", 16, TovraFontWeight::medium};
  const TovraTheme theme = TovraTheme::light(typography);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(theme.kitText[i].px(), 15) << i;
    EXPECT_EQ(theme.kitText[i].lineHeight, 21) << i;
  }
  for (int i = 3; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(theme.kitText[i].px(), 16) << i;
    EXPECT_EQ(theme.kitText[i].lineHeight, 22) << i;
    EXPECT_EQ(theme.kitText[i].font.weight(), 500) << i;  // the role's own weight
  }
  EXPECT_EQ(theme.type.title().font.weight(), 700);
  EXPECT_EQ(theme.textRole(TovraTextRole::largeTitle).style.px(), 16);
  EXPECT_EQ(theme.textRole(TovraTextRole::smallLabel).color, theme.kit.mutedForeground);
}

TEST(TovraTheme, MessageBarIsAnInvertedPill) {
  const TovraMessageBarStyle light = TovraTheme::light({}).messageBar();
  const TovraMessageBarStyle dark = TovraTheme::dark({}).messageBar();
  EXPECT_EQ(light.background.rgba(), 0xFF0F2B47u);
  EXPECT_EQ(light.contentColor.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.background.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.contentColor.rgba(), 0xFF101820u);
  EXPECT_EQ(dark.closeIcon.rgba(), 0xFF101820u);
  EXPECT_DOUBLE_EQ(light.content.px(), 13.5);
  EXPECT_EQ(light.content.font.weight(), 600);
  EXPECT_EQ(light.width, 420);
}

TEST(TovraTheme, AppliedThemeReachesEveryViewBelow) {
  QWidget window;
  auto* card = new QWidget(&window);
  auto* field = new QWidget(card);
  // Without a theme: the light set, or the dark set under a dark palette.
  EXPECT_EQ(compactTokens(field), TovraCompactTokens::light());
  QPalette darkPalette;
  darkPalette.setColor(QPalette::Window, Qt::black);
  QWidget bare;
  bare.setPalette(darkPalette);
  EXPECT_EQ(compactTokens(&bare), TovraCompactTokens::dark());

  TovraTypography typography;
  typography.interface.size = 16;
  applyTovraTheme(&window, TovraTheme::dark(typography));
  EXPECT_EQ(compactTokens(field), TovraCompactTokens::dark());
  EXPECT_DOUBLE_EQ(tovraType(field).interface().px(), 16);
  EXPECT_EQ(field->palette().color(QPalette::Window), TovraCompactTokens::dark().canvas);
  EXPECT_EQ(tovraType(&bare).typography(), TovraTypography{});

  EXPECT_FALSE(TovraOnSurface::of(field));
  EXPECT_EQ(tovraSecondaryFill(field), TovraCompactTokens::dark().surface);
  TovraOnSurface::set(card);
  EXPECT_TRUE(TovraOnSurface::of(field));
  EXPECT_EQ(tovraSecondaryFill(field), TovraCompactTokens::dark().sunken);
  TovraOnSurface::set(field, false);
  EXPECT_FALSE(TovraOnSurface::of(field));
}

}  // namespace
}  // namespace tovra::app::ui
