#include "app/ui/backoffice/small_parts.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/l10n/localizations.h"
#include "app/ui/motion.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {

TEST(StatusBadge, ToneAndLabelOfStatuses) {
  const struct {
    const char* status;
    StateTone tone;
    const char* label;
    const char* english;
    const char* swahili;
  } cases[] = {
      {"  Paid ", StateTone::up, "Paid", "Paid", "Imelipwa"},
      {"PENDING", StateTone::pending, "PENDING", "Pending", nullptr},
      {"overdue", StateTone::down, "Overdue", "Overdue", nullptr},
      {"archived", StateTone::muted, "Archived", "Archived", "Archived"},
      {"", StateTone::muted, "Unknown", "Unknown", nullptr},
      {"   ", StateTone::muted, "Unknown", "Unknown", nullptr},
      {"in-transit", StateTone::muted, "In Transit", "In Transit", "In Transit"},
      {"partially_paid", StateTone::muted, "Partially Paid", "Partially Paid", "Imelipwa kiasi"},
      // Separators are made blanks after trimming, so the label keeps them;
      // the catalogue's lookup trims.
      {"__open--", StateTone::muted, " Open ", "Open", "Wazi"},
      {"completed", StateTone::up, "Completed", "Completed", nullptr},
      {"sent", StateTone::pending, "Sent", "Sent", nullptr},
      {"received", StateTone::up, "Received", "Received", nullptr},
  };
  const TovraLocalizationsEn en;
  const TovraLocalizationsSw sw;
  for (const auto& c : cases) {
    const QString status = QString::fromUtf8(c.status);
    EXPECT_EQ(statusTone(status), c.tone) << c.status;
    EXPECT_EQ(statusBadgeLabel(status), QString::fromUtf8(c.label)) << c.status;
    EXPECT_EQ(statusBadgeText(en, status), QString::fromUtf8(c.english)) << c.status;
    if (c.swahili != nullptr) {
      EXPECT_EQ(statusBadgeText(sw, status), QString::fromUtf8(c.swahili)) << c.status;
    }
  }
  // The unknown status reads in Swahili too, not as the English word.
  EXPECT_NE(statusBadgeText(sw, QString()), QStringLiteral("Unknown"));
}

TEST(Signed, SignAndSpaceBeforeTheFormattedMagnitude) {
  const auto format = [](double v) { return QString::number(v); };
  const struct {
    double value;
    const char16_t* expected;
  } cases[] = {{0, u"0"}, {-0.0, u"0"}, {-3, u"\u2212 3"}, {2.5, u"+ 2.5"}, {-1250, u"\u2212 1250"}};
  for (const auto& c : cases) EXPECT_EQ(tovraSigned(c.value, format), QString::fromStdU16String(c.expected));
}

TEST(StateDot, FillsAndTheTodoRing) {
  const TovraCompactTokens& t = TovraCompactTokens::light();
  EXPECT_EQ(TovraDot::fillOf(TovraStateDot::good, t), t.accentInk);
  EXPECT_EQ(TovraDot::fillOf(TovraStateDot::bad, t), t.danger);
  EXPECT_EQ(TovraDot::fillOf(TovraStateDot::check, t), t.wait);
  EXPECT_EQ(TovraDot::fillOf(TovraStateDot::none, t), t.inkFaint);
  EXPECT_EQ(TovraDot::fillOf(TovraStateDot::todo, t), std::nullopt);
}

TEST(StateTagColors, WaitingOverridesTheTone) {
  const TovraCompactTokens& t = TovraCompactTokens::dark();
  EXPECT_EQ(StateTag::colors(StateTone::up, false, t), std::make_pair(t.goodWash, t.good));
  EXPECT_EQ(StateTag::colors(StateTone::up, true, t), std::make_pair(t.waitTint(), t.waitInk()));
}

TEST(Switches, TapsReportTheOppositeOnlyWhenEnabled) {
  std::vector<bool> reported;
  TovraFilledSwitch on(QStringLiteral("Sell on credit"), QString(), true, [&](bool v) { reported.push_back(v); },
                       QStringLiteral("credit"));
  on.resize(300, 54);
  QTest::mouseClick(&on, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(reported, std::vector<bool>{false});
  EXPECT_TRUE(on.value());  // the owner decides the new value

  TovraFilledSwitch off(QStringLiteral("Locked"), QString(), false);
  off.resize(300, 54);
  QTest::mouseClick(&off, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(off.active());
  EXPECT_FALSE(off.isEnabled());
  EXPECT_FALSE(off.value());

  reported.clear();
  TovraToggle toggle(false, [&](bool v) { reported.push_back(v); }, QStringLiteral("Sounds"));
  QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(reported, std::vector<bool>{true});
  TovraToggle bare(true);
  QTest::mouseClick(&bare, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(bare.active());
  EXPECT_FALSE(bare.isEnabled());
  EXPECT_TRUE(toggle.isEnabled());
}

TEST(Switches, TheKnobStartsAtItsValueAndCutsUnderReducedMotion) {
  TovraToggle toggle(true);
  EXPECT_EQ(toggle.track()->knob(), 1.0);
  TovraMotion::setSettings(std::make_shared<TovraFixedMotion>(true));
  toggle.setValue(false);
  EXPECT_EQ(toggle.track()->knob(), 0.0);
  TovraMotion::setSettings(nullptr);
  toggle.setValue(true);
  EXPECT_LT(toggle.track()->knob(), 1.0);  // slides
  EXPECT_TRUE(QTest::qWaitFor([&] { return toggle.track()->knob() == 1.0; }, 2000));
}

TEST(UpdatingScope, NearestFlagAndFalseOutside) {
  QWidget root;
  auto* dashboard = new QWidget(&root);
  auto* chart = new QWidget(dashboard);
  EXPECT_FALSE(TovraUpdatingScope::of(chart));
  TovraUpdatingScope::set(dashboard, true);
  EXPECT_TRUE(TovraUpdatingScope::of(chart));
  EXPECT_FALSE(TovraUpdatingScope::of(&root));
  TovraUpdatingScope::set(chart, false);
  EXPECT_FALSE(TovraUpdatingScope::of(chart));
}

TEST(PageStats, ShownOutsideAnyScopeAndHiddenWhereTheUserHidThem) {
  QWidget page;
  auto* stats = new TovraPageStats(new QWidget, &page);
  EXPECT_TRUE(TovraPageStatsScope::visibleOf(stats));
  page.show();
  EXPECT_TRUE(stats->layout()->itemAt(0)->widget()->isVisible());
  TovraPageStatsScope::set(&page, false);
  stats->refresh();
  EXPECT_FALSE(stats->layout()->itemAt(0)->widget()->isVisible());
  EXPECT_EQ(stats->sizeHint().height(), 0);
}

TEST(Sparkline, OneValueDrawsNothing) {
  EXPECT_FALSE(TovraSparkline({}, Qt::red, 22).drawsLine());
  EXPECT_FALSE(TovraSparkline({4}, Qt::red, 22).drawsLine());
  EXPECT_TRUE(TovraSparkline({4, 5}, Qt::red, 22).drawsLine());
}

TEST(LineLegend, ChipsWrapWhenNarrow) {
  TovraLineLegend legend({{QStringLiteral("Sales"), Qt::blue, false}, {QStringLiteral("Last year"), Qt::gray, true},
                          {QStringLiteral("Target"), Qt::green, false}});
  const int oneRow = legend.heightForWidth(2000);
  EXPECT_EQ(oneRow, 28);
  EXPECT_GT(legend.heightForWidth(90), oneRow);
}

}  // namespace
}  // namespace tovra::app::ui
