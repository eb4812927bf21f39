#include "app/ui/motion/motion_components.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QWidget>
#include <cmath>
#include <numbers>

#include "app/ui/motion.h"
#include "app/ui/motion_fixture.h"

namespace tovra::app::ui {
namespace {

using std::chrono::milliseconds;

using Motion = MotionTest;

TEST(MotionCurves, ValuesAtTheirPoints) {
  EXPECT_EQ(overshoot(0), 0);
  EXPECT_EQ(overshoot(1), 1);
  double peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, overshoot(i / 100.0));
  EXPECT_GT(peak, 1.0);  // passes 1 before settling

  struct Shake {
    double t, offset;
  } shakes[] = {{0, 0}, {1, 0}, {1.0 / 12, 8 * (11.0 / 12)}, {0.25, -8 * 0.75}, {0.5, 0}};
  for (const auto& s : shakes) EXPECT_NEAR(shakeOffset(8, s.t), s.offset, 1e-9) << s.t;

  struct Grow {
    double t;
    int delayMs, totalMs;
    double scale;
  } grows[] = {{1, 120, 420, 1}, {0, 0, 300, 0.001}, {0.2, 120, 420, 0.001}, {0.5, 0, 300, 0.875}};
  for (const auto& g : grows) {
    EXPECT_NEAR(growInScale(g.t, milliseconds(g.delayMs), milliseconds(g.totalMs)), g.scale, 1e-9) << g.t;
  }
  struct Stagger {
    int index, ms;
  } staggers[] = {{0, 0}, {1, 30}, {3, 90}, {4, 120}, {40, 120}};
  for (const auto& s : staggers) EXPECT_EQ(staggeredDelay(s.index), milliseconds(s.ms));
}

TEST_F(Motion, ComponentsAnimateOnlyWhenMotionIsOn) {
  for (bool reduced : {false, true}) {
    reduce(reduced);
    TovraWash wash;
    wash.setTrigger(1);
    EXPECT_EQ(wash.strength(), 0) << "the first trigger shows nothing";
    wash.setTrigger(2);
    EXPECT_EQ(wash.strength() > 0, !reduced);

    TovraPop pop;
    pop.setPopOnAppear(true);
    pop.setValue(1);
    EXPECT_EQ(pop.running(), !reduced);
    if (!reduced) EXPECT_DOUBLE_EQ(pop.scale(), 0.6);
    EXPECT_EQ(TovraPop().scale(), 1);

    TovraGrowIn grow(nullptr, milliseconds(60));
    grow.setPlay(true);
    EXPECT_EQ(grow.verticalScale(), reduced ? 1.0 : 0.001);

    TovraShakeController controller;
    TovraShake shake(&controller);
    controller.shake();
    EXPECT_EQ(shake.offset(), 0);  // t = 0 either way; it moves only while running

    TovraDoneTick tick(36, Qt::green, Qt::white);
    tick.show();
    EXPECT_EQ(tick.progress(), reduced ? 1.0 : 0.0);
  }
}

TEST_F(Motion, PopPredicateAndRest) {
  TovraPop pop;
  pop.setPredicate([](const QVariant& a, const QVariant& b) { return b.toInt() > a.toInt(); });
  pop.setValue(3);
  EXPECT_FALSE(pop.running());  // no pop on appear unless asked
  pop.setValue(2);
  EXPECT_FALSE(pop.running());
  pop.setValue(5);
  EXPECT_TRUE(pop.running());
  EXPECT_DOUBLE_EQ(pop.scale(), 0.85);
}

TEST_F(Motion, ShakeControllerFollowsItsShake) {
  TovraShakeController first, second;
  auto* shake = new TovraShake(&first);
  EXPECT_EQ(first.attached(), shake);
  shake->setController(&second);
  EXPECT_EQ(first.attached(), nullptr);
  EXPECT_EQ(second.attached(), shake);
  delete shake;
  EXPECT_EQ(second.attached(), nullptr);
  second.shake();  // nothing attached: nothing happens
}

TEST(DoneTick, Frames) {
  // Disc: overshoots during the first two thirds, whole at the end.
  const auto start = TovraDoneTick::frameAt(0, 36, true, std::nullopt);
  EXPECT_EQ(start.discRadius, 0);
  EXPECT_TRUE(start.tick.isEmpty());
  EXPECT_EQ(start.strokeWidth, 2);  // 36 / 18, at least 2
  EXPECT_TRUE(TovraDoneTick::frameAt(5.0 / 9.0, 36, true, std::nullopt).tick.isEmpty());
  const auto end = TovraDoneTick::frameAt(1, 36, true, std::nullopt);
  EXPECT_DOUBLE_EQ(end.discRadius, 18);
  // Tick inset 0.28 with a disc: from (10.08, 18.95) to (25.92, 12.93).
  EXPECT_NEAR(end.tick.pointAtPercent(0).x(), 0.28 * 36, 1e-9);
  EXPECT_NEAR(end.tick.currentPosition().x(), 36 - 0.28 * 36, 1e-9);
  // Without a disc: no disc, the smaller inset 0.12.
  const auto bare = TovraDoneTick::frameAt(1, 50, false, 3.0);
  EXPECT_EQ(bare.discRadius, 0);
  EXPECT_NEAR(bare.tick.pointAtPercent(0).x(), 6, 1e-9);
  EXPECT_EQ(bare.strokeWidth, 3);
}

TEST(EdgeFade, BandLiesAlongItsEdge) {
  QWidget area;
  area.resize(200, 100);
  struct Case {
    Qt::Edge edge;
    QRectF band;
  } cases[] = {{Qt::BottomEdge, {0, 56, 200, 44}},
               {Qt::TopEdge, {0, 0, 200, 44}},
               {Qt::LeftEdge, {0, 0, 44, 100}},
               {Qt::RightEdge, {156, 0, 44, 100}}};
  for (const auto& c : cases) {
    TovraEdgeFade fade(&area, Qt::white, c.edge, 44);
    EXPECT_EQ(fade.band(), c.band);
    EXPECT_TRUE(fade.testAttribute(Qt::WA_TransparentForMouseEvents));
  }
}

TEST(LandedList, Reconciles) {
  quint64 ids = 1;
  const auto keysOf = [](const std::vector<LandedEntry>& list) {
    QStringList out;
    for (const auto& e : list) out << e.key + (e.leaving ? "-" : e.arriving ? "+" : "") + (e.pulse ? "!" : "");
    return out;
  };
  // First build: nothing arrives.
  auto list = reconcileLanded({}, {"a", "b", "c"}, true, {}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"a", "b", "c"}));
  const quint64 bIdentity = list[1].identity;

  // Removing the middle row keeps it in place while it leaves.
  list = reconcileLanded(list, {"a", "c"}, false, {}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"a", "b-", "c"}));
  // Re-adding it revives the same row, without an arrival.
  list = reconcileLanded(list, {"a", "b", "c"}, false, {}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(list[1].identity, bIdentity);

  // A new key in the pulse set arrives and pulses once.
  list = reconcileLanded(list, {"d", "a", "b", "c"}, false, {"d"}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"d+!", "a", "b", "c"}));
  list = reconcileLanded(list, {"d", "a", "b", "c"}, false, {"d"}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"d", "a", "b", "c"}));

  // Removing the first row: no earlier row, so it stays at the top.
  list = reconcileLanded(list, {"a", "b", "c"}, false, {}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"d-", "a", "b", "c"}));

  // A quiet update (a new scope) drops leaving rows and animates nothing;
  // a leaving row that is present again becomes a fresh entry.
  const quint64 dIdentity = list[0].identity;
  list = reconcileLanded(list, {"d", "x"}, true, {"x"}, ids);
  EXPECT_EQ(keysOf(list), (QStringList{"d", "x"}));
  EXPECT_NE(list[0].identity, dIdentity);
}

}  // namespace
}  // namespace tovra::app::ui
