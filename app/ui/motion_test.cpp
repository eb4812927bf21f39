#include "app/ui/motion.h"

#include <gtest/gtest.h>

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>

namespace tovra::app::ui {
namespace {

using std::chrono::milliseconds;

class MotionTest : public ::testing::Test {
 protected:
  void reduce(bool on) { TovraMotion::setSettings(std::make_shared<TovraFixedMotion>(on)); }
  void TearDown() override { TovraMotion::setSettings(nullptr); }
};

TEST_F(MotionTest, DurationsAreZeroOnlyWhenReduced) {
  EXPECT_FALSE(TovraMotion::reduced());  // no settings: motion on
  struct Case {
    bool reduced;
    bool phone;
    milliseconds modal;
  };
  for (const Case& c : {Case{false, false, milliseconds(200)}, Case{false, true, milliseconds(300)},
                        Case{true, false, milliseconds(0)}, Case{true, true, milliseconds(0)}}) {
    reduce(c.reduced);
    EXPECT_EQ(TovraModalMotion::duration(c.phone), c.modal) << c.reduced << c.phone;
    EXPECT_EQ(TovraMotion::of(milliseconds(150)), c.reduced ? milliseconds(0) : milliseconds(150));
  }
}

TEST_F(MotionTest, ModalCurvesRunFromTheirStartToRest) {
  EXPECT_DOUBLE_EQ(TovraModalMotion::card(0, true).scale, 0.96);
  EXPECT_DOUBLE_EQ(TovraModalMotion::card(0, true).opacity, 0);
  EXPECT_EQ(TovraModalMotion::card(0.6, true).opacity, 1);  // the fade ends at 0.6
  EXPECT_EQ(TovraModalMotion::card(1, true), (TovraModalMotion::Card{1, 1}));
  // On the way out the card holds still until a quarter is gone.
  EXPECT_EQ(TovraModalMotion::card(0.25, false), (TovraModalMotion::Card{0.96, 0}));
  EXPECT_DOUBLE_EQ(TovraModalMotion::sheetOffset(0, true), 1);
  EXPECT_DOUBLE_EQ(TovraModalMotion::sheetOffset(1, true), 0);
  EXPECT_DOUBLE_EQ(TovraModalMotion::sheetOffset(0.5, false), 1);
  reduce(true);
  EXPECT_EQ(TovraModalMotion::card(0, true), (TovraModalMotion::Card{1, 1}));
  EXPECT_EQ(TovraModalMotion::sheetOffset(0, true), 0);
}

// Under reduced motion an animation becomes a cut: its end values at once,
// and finished before start returns.
TEST_F(MotionTest, ReducedMotionTurnsAnimationsIntoCuts) {
  for (bool reduced : {false, true}) {
    reduce(reduced);
    QWidget view;
    view.setGeometry(0, 0, 10, 10);
    auto* group = new QSequentialAnimationGroup(&view);
    auto* grow = new QPropertyAnimation(&view, "geometry", group);
    grow->setDuration(400);
    grow->setEndValue(QRect(0, 0, 100, 50));
    auto* fade = new QPropertyAnimation(&view, "windowOpacity", group);
    fade->setDuration(400);
    fade->setEndValue(0.5);
    group->addAnimation(grow);
    group->addAnimation(fade);
    bool finished = false;
    QObject::connect(group, &QAbstractAnimation::finished, [&] { finished = true; });
    TovraMotion::start(group);
    EXPECT_EQ(finished, reduced);
    EXPECT_EQ(view.geometry() == QRect(0, 0, 100, 50), reduced);
    EXPECT_EQ(group->state() == QAbstractAnimation::Running, !reduced);
  }
}

TEST_F(MotionTest, EndlessAnimationsStandStillWhenReduced) {
  reduce(true);
  QWidget view;
  QPropertyAnimation spin(&view, "windowOpacity");
  spin.setDuration(300);
  spin.setStartValue(0.2);
  spin.setEndValue(1.0);
  spin.setLoopCount(-1);
  TovraMotion::start(&spin);
  EXPECT_EQ(spin.state(), QAbstractAnimation::Stopped);
}

}  // namespace
}  // namespace tovra::app::ui
