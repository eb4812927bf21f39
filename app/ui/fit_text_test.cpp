#include "app/ui/fit_text.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QWidget>
#include <cmath>
#include <limits>

#include "app/ui/fit_figure.h"

namespace tovra::app::ui {
namespace {

TEST(ShortNumber, WorkedValues) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      {950, 3, "950"},
      {999.95, 3, "1k"},
      {1234, 3, "1.23k"},
      {12345, 3, "12.3k"},
      {123456, 3, "123k"},
      {1234567, 3, "1.23M"},
      {9876543210, 3, "9.88B"},
      {-45600, 3, "-45.6k"},
      {0.0004, 3, "<0.001"},
      {-0.0004, 3, "-<0.001"},
      {999950, 3, "1M"},
      {999950000, 3, "1B"},
      {2.5e12, 3, "2,500B"},
      {1.2345e12, 3, "1,234.5B"},
      {1.23e15, 3, "1,230,000B"},
      {0.01234, 3, "0.012"},
      {12.5, 3, "12.5"},
      {100, 3, "100"},
      {1231000, 4, "1.231M"},
      {1231000, 6, "1.231M"},
      {0, 3, "0"},
      {-0.0, 3, "0"},
      {std::numeric_limits<double>::infinity(), 3, "Infinity"},
      {-std::numeric_limits<double>::infinity(), 3, "-Infinity"},
      {std::nan(""), 3, "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(tovraShortNumber(c.value, c.digits), c.expected) << c.value;
}

TEST(ShortFigure, ReplacesOnlyTheLargestFigure) {
  struct Case {
    const char* text;
    int digits;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"No sales yet", 3, std::nullopt},
      {"TSh 999", 3, std::nullopt},
      {"12,000 of 3,000,000", 3, "12,000 of 3M"},
      {"Sales TSh 12,345,678 today", 3, "Sales TSh 12.3M today"},
      {"Loss -45,600 vs 12,000", 3, "Loss -45.6k vs 12,000"},
      {"1,500 and 1,500", 3, "1.5k and 1,500"},  // the first of equal figures
      {"TSh 1,234.60", 4, "TSh 1.235k"},
  };
  for (const Case& c : cases) EXPECT_EQ(tovraShortFigure(c.text, c.digits), c.expected) << c.text;
}

TEST(ShortFigureApart, UsesTheFewestDigitsThatTellThemApart) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"TSh 1,231,000", "TSh 1,234,000", "TSh 1.231M"},
      {"TSh 1,000,000", "TSh 5,000,000", "TSh 1M"},
      {"TSh 2,000,000", "TSh 2,000,000", "TSh 2M"},  // equal: as tovraShortFigure
      {"TSh 900", "TSh 2,000", std::nullopt},
      {"1,000,000.1", "1,000,000.2", "1,000,000.1"},  // 6 digits are not enough
  };
  for (const Case& c : cases) EXPECT_EQ(tovraShortFigureApart(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(IsFigure, StandAloneFiguresOnly) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"12345678", false}, {"12,345,678", true}, {"1234567", true},   {"INV-0042", false},
      {"-42", true},       {"1 200", false},     {"TSh 1,200", true}, {"A12", false},
      {"x -5", true},      {"none", false},      {"3.14", true},      {"12345678.5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tovraIsFigure(c.text), c.expected) << c.text;
}

TEST(FitChoice, ScalesToTheFloorThenClips) {
  struct Case {
    double full;
    std::optional<double> shortWidth;
    double max;
    FitChoice expected;
  };
  const Case cases[] = {
      {120, std::nullopt, 150, {false, false, 1, 120}},
      {120, std::nullopt, 100, {false, false, 100.0 / 120, 120}},
      {120, std::nullopt, 80, {false, true, 0.75, 80 / 0.75}},
      {120, 60, 130, {false, false, 1, 120}},           // the full form fits
      {120, 60, 100, {true, false, 1, 60}},             // short before any scaling
      {120, 0, 100, {false, false, 100.0 / 120, 120}},  // a short form without width is never taken
      {120, 90, 60, {true, true, 0.75, 80}},
  };
  for (const Case& c : cases) {
    const FitChoice got = chooseFit(c.full, c.shortWidth, c.max);
    EXPECT_EQ(got.showShort, c.expected.showShort) << c.full << " in " << c.max;
    EXPECT_EQ(got.floored, c.expected.floored) << c.full << " in " << c.max;
    EXPECT_NEAR(got.scale, c.expected.scale, 1e-9) << c.full << " in " << c.max;
    EXPECT_NEAR(got.layoutWidth, c.expected.layoutWidth, 1e-9) << c.full << " in " << c.max;
  }
}

TEST(FitFigure, OffersTheFullTextWhileCut) {
  TovraFitFigure figure;
  figure.setFigure(QStringLiteral("TSh 12,345,678"));
  int changes = 0;
  QObject::connect(&figure, &TovraFitFigure::cutChanged, [&](bool) { ++changes; });
  figure.show();  // hidden views get their resize events only when shown
  figure.resize(figure.sizeHint().width() + 10, figure.sizeHint().height());
  EXPECT_FALSE(figure.isCut());
  EXPECT_TRUE(figure.toolTip().isEmpty());
  figure.resize(figure.sizeHint().width() / 2, figure.sizeHint().height());
  EXPECT_TRUE(figure.isCut());
  EXPECT_TRUE(figure.choice().showShort);
  EXPECT_EQ(figure.toolTip(), QStringLiteral("TSh 12,345,678"));
  EXPECT_EQ(figure.accessibleName(), QStringLiteral("TSh 12,345,678"));
  figure.resize(figure.sizeHint().width() * 2, figure.sizeHint().height());
  EXPECT_FALSE(figure.isCut());
  EXPECT_EQ(changes, 2);
}

TEST(TextWidth, LaysTheStyleOverTheViewsFont) {
  QWidget view;
  QFont viewFont = view.font();
  viewFont.setPixelSize(20);
  view.setFont(viewFont);
  QFont bold;
  bold.setBold(true);
  bold.setPixelSize(20);
  const double width = tovraTextWidth(&view, QStringLiteral("Sales"), bold);
  EXPECT_NEAR(width, QFontMetricsF(bold.resolve(viewFont)).horizontalAdvance(QStringLiteral("Sales")), 0.01);
  EXPECT_GT(tovraTextWidth(&view, QStringLiteral("Sales Sales"), bold), width);
}

}  // namespace
}  // namespace tovra::app::ui
