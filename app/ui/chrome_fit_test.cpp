#include "app/ui/chrome_fit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tovra::app::ui {
namespace {

TEST(FitChromeBar, PicksTheFirstCandidateThatLeavesTheWantedTitle) {
  struct FitCase {
    const char* name;
    std::vector<double> fixed;
    std::optional<double> primary, search;
    std::vector<double> actions;
    double available, minimum, wanted;
    ChromeBarFit expected;
  };
  const std::vector<FitCase> cases = {
      // Trailing with both actions is 110 + 90 + 100 + 260 + 44 = 604; one fewer leaves 386.
      {"second action leaves", {34}, 90, 250, {100, 80}, 900, 120, 300, {386, false, false, 1}},
      {"everything fits", {34}, 90, 250, {100, 80}, 1000, 120, 300, {396, false, false, 2}},
      {"nothing fits: minimum title", {34}, 90, 250, {100, 80}, 200, 120, 300, {120, true, true, 0}},
      {"no actions: primary then search collapse", {34}, 90, 250, {}, 500, 120, 300, {368, true, true, 0}},
      {"primary alone collapses first", {34}, 90, 250, {}, 700, 120, 300, {352, true, false, 0}},
      {"no primary: search collapses alone", {34}, std::nullopt, 250, {100}, 500, 120, 300, {412, false, true, 0}},
      {"no primary, no search: title above minimum kept", {34}, std::nullopt, std::nullopt, {100}, 300, 120, 300,
       {256, false, false, 0}},
      {"no search: ends at collapsed primary", {}, 90, std::nullopt, {50}, 100, 120, 300, {120, true, false, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fitChromeBar(c.fixed, c.primary, c.search, c.actions, c.available, c.minimum, c.wanted), c.expected)
        << c.name;
  }
}

TEST(FitChromeBar, NotANumberWidthStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ChromeBarFit fit = fitChromeBar({34}, 90, 250, {100}, nan, 120, 300);
  EXPECT_TRUE(std::isnan(fit.titleWidth));
  EXPECT_TRUE(fit.primaryAsIcon);
  EXPECT_TRUE(fit.searchAsIcon);
  EXPECT_EQ(fit.shownActions, 0);
}

TEST(TovraChromeTextWidths, MeasuresOnceAndEmptiesWholesaleWhenFull) {
  TovraChromeTextWidths::clear();
  QFont font = QGuiApplication::font();
  font.setPixelSize(13);
  const double save = TovraChromeTextWidths::of(QStringLiteral("Save"), font);
  EXPECT_DOUBLE_EQ(save, QFontMetricsF(font).horizontalAdvance(QStringLiteral("Save")));
  EXPECT_GT(TovraChromeTextWidths::of(QStringLiteral("Save"), font, 2.0), save);
  EXPECT_EQ(TovraChromeTextWidths::size(), 2u);

  for (int i = 0; TovraChromeTextWidths::size() < TovraChromeTextWidths::kCapacity; ++i) {
    TovraChromeTextWidths::of(QString::number(i), font);
  }
  EXPECT_EQ(TovraChromeTextWidths::size(), TovraChromeTextWidths::kCapacity);
  // Even a text already held is measured again after the cache is emptied.
  EXPECT_DOUBLE_EQ(TovraChromeTextWidths::of(QStringLiteral("Save"), font), save);
  EXPECT_EQ(TovraChromeTextWidths::size(), 1u);
}

}  // namespace
}  // namespace tovra::app::ui
