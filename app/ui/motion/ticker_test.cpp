#include "app/ui/motion/ticker.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>

#include "app/ui/motion.h"
#include "app/ui/motion_fixture.h"

namespace tovra::app::ui {
namespace {

using Ticker = MotionTest;

TEST(TickerFigure, ParsesAndFormatsInTheSameShape) {
  struct Case {
    const char* text;
    bool parses;
    const char* prefix;
    double value;
    int decimals;
    bool grouped;
    const char* suffix;
  } cases[] = {
      {"TSh 1,200.50", true, "TSh ", 1200.5, 2, true, ""},
      {"5 items", true, "", 5, 0, false, " items"},
      {"-5", true, "-", 5, 0, false, ""},
      {"Total 1234567.0 due", true, "Total ", 1234567, 1, false, " due"},
      {"—", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto f = TickerFigure::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(f.has_value(), c.parses) << c.text;
    if (!f) continue;
    EXPECT_EQ(f->prefix, QString::fromUtf8(c.prefix)) << c.text;
    EXPECT_EQ(f->value, c.value) << c.text;
    EXPECT_EQ(f->decimals, c.decimals) << c.text;
    EXPECT_EQ(f->grouped, c.grouped) << c.text;
    EXPECT_EQ(f->suffix, QString::fromUtf8(c.suffix)) << c.text;
    // Written back at its own value, a figure gives its text.
    EXPECT_EQ(f->format(f->value), QString::fromUtf8(c.text)) << c.text;
  }
  const auto money = *TickerFigure::parse("TSh 1,200.50");
  EXPECT_EQ(money.format(1234567.125), "TSh 1,234,567.13");
  EXPECT_EQ(money.format(-0.0), "TSh 0.00");
  EXPECT_EQ(money.format(-12), "TSh 12.00");
  EXPECT_TRUE(money.sameShape(*TickerFigure::parse("TSh 1,350.75")));
  EXPECT_FALSE(TickerFigure::parse("TSh 950")->sameShape(*TickerFigure::parse("TSh 1,050")));
  EXPECT_FALSE(TickerFigure::parse("-5")->sameShape(*TickerFigure::parse("5")));
}

TEST_F(Ticker, CountsWhenTheShapeHoldsAndCutsOtherwise) {
  struct Case {
    const char* from;
    const char* to;
    bool counts;
  } cases[] = {
      {"TSh 1,200.50", "TSh 1,350.75", true}, {"TSh 950", "TSh 1,050", false}, {"5 items", "7 items", true},
      {"-5", "5", false},                     {"—", "3", false},              {"3", "—", false},
      {"4 items", "4 items!", false},
  };
  for (const auto& c : cases) {
    QWidget window;
    auto* ticker = new TovraTickerText(&window);
    ticker->setText(QString::fromUtf8(c.from));
    window.show();
    ticker->setText(QString::fromUtf8(c.to));
    EXPECT_EQ(ticker->counting(), c.counts) << c.from << " -> " << c.to;
    if (c.counts) {
      EXPECT_EQ(ticker->countDuration(), 200);
      // The first frame shows the old number in the new shape.
      EXPECT_EQ(ticker->shownText(), TickerFigure::parse(QString::fromUtf8(c.to))
                                         ->format(TickerFigure::parse(QString::fromUtf8(c.from))->value));
    } else {
      EXPECT_EQ(ticker->shownText(), QString::fromUtf8(c.to));
    }
  }
}

TEST_F(Ticker, CountUpScopeCountsFromZeroOnFirstAppearance) {
  QWidget dashboard;
  TovraCountUpScope::set(&dashboard);
  auto* ticker = new TovraTickerText(&dashboard);
  ticker->setText("1,250");
  auto* zero = new TovraTickerText(&dashboard);
  zero->setText("0");
  dashboard.show();
  EXPECT_TRUE(ticker->counting());
  EXPECT_EQ(ticker->countDuration(), 300);
  EXPECT_EQ(ticker->shownText(), "0");
  EXPECT_FALSE(zero->counting());
  ticker->setText("1,300");  // mid-count: continues from the value on screen
  EXPECT_TRUE(ticker->counting());
  EXPECT_EQ(ticker->shownText(), "0");
}

TEST_F(Ticker, ReducedMotionShowsEachTextAtOnce) {
  reduce(true);
  QWidget dashboard;
  TovraCountUpScope::set(&dashboard);
  auto* ticker = new TovraTickerText(&dashboard);
  ticker->setText("1,250");
  auto* figure = new TovraRollingFigure(&dashboard);
  figure->setText("9");
  dashboard.show();
  EXPECT_FALSE(ticker->counting());
  ticker->setText("1,300");
  EXPECT_FALSE(ticker->counting());
  EXPECT_EQ(ticker->shownText(), "1,300");
  figure->setText("10");
  EXPECT_FALSE(figure->rolling());
  EXPECT_EQ(figure->text(), "10");
}

TEST_F(Ticker, RollingFigureRollsUpWhenTheNumberGrows) {
  struct Case {
    const char* from;
    const char* to;
    bool up;
  } cases[] = {{"9", "10", true}, {"10", "9", false}, {"—", "3", true}, {"1,200", "999", false}, {"3", "3+", true}};
  for (const auto& c : cases) {
    TovraRollingFigure figure;
    figure.setText(QString::fromUtf8(c.from));
    figure.setText(QString::fromUtf8(c.to));
    EXPECT_TRUE(figure.rolling()) << c.from;
    EXPECT_EQ(figure.rollsUp(), c.up) << c.from << " -> " << c.to;
  }
}

TEST(TickerStyle, FiguresUseATabularFace) {
  TovraTextStyle plain{TovraFontFace::byId("outfit")->font(14, 500), 18};
  const TovraTextStyle tabular = withTabularFigures(plain);
  EXPECT_EQ(tabular.font.families().front(), *TovraFontFace::byId("outfit-tabular")->family);
  EXPECT_DOUBLE_EQ(tabular.px(), 14);
  EXPECT_EQ(tabular.font.weight(), 500);
  EXPECT_EQ(tabular.lineHeight, 18);
  const QFontMetricsF metrics(tabular.font);
  for (QChar digit : QStringLiteral("023456789")) {
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(QLatin1Char('1')));
  }
}

}  // namespace
}  // namespace tovra::app::ui
