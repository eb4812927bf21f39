#include "app/ui/motion/pressable.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/ui/motion.h"
#include "app/ui/motion_fixture.h"

namespace tovra::app::ui {
namespace {

using Pressable = MotionTest;

TEST_F(Pressable, PrimaryPressTapsAndSecondaryDoesNot) {
  reduce(true);  // cuts: the press value is at its end at once
  int taps = 0;
  TovraPressable tile(new QLabel("Tile"), {.onTap = [&] { ++taps; }, .pressColor = QColor(0, 0, 0, 40)});
  tile.resize(120, 60);
  tile.show();
  QTest::mousePress(&tile, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_FALSE(tile.pressed());
  QTest::mouseRelease(&tile, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(taps, 0);

  QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(tile.pressed());
  EXPECT_EQ(tile.pressValue(), 1);
  EXPECT_DOUBLE_EQ(tile.pressScale(), 0.97);
  QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(tile.pressed());
  EXPECT_EQ(tile.pressValue(), 0);
  EXPECT_EQ(tile.pressScale(), 1);
  EXPECT_EQ(taps, 1);

  tile.setFocus();
  QTest::keyClick(&tile, Qt::Key_Return);
  EXPECT_EQ(taps, 2);
}

TEST_F(Pressable, PressAnimatesWhenMotionIsOn) {
  TovraPressable tile(new QLabel("Tile"), {.onTap = [] {}});
  tile.resize(120, 60);
  tile.show();
  QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(tile.pressed());
  EXPECT_LT(tile.pressValue(), 1);  // fading in over 80 ms
  QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(Pressable, WithoutCallbacksItIsInert) {
  TovraPressable tile(new QLabel("Tile"), {.pressedScale = 1});
  tile.resize(120, 60);
  tile.show();
  EXPECT_FALSE(tile.isActive());
  EXPECT_EQ(tile.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(tile.cursor().shape(), Qt::ArrowCursor);
  QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(tile.pressed());
  EXPECT_EQ(tile.highlight(), std::nullopt);
  EXPECT_EQ(tile.pressScale(), 1);
}

}  // namespace
}  // namespace tovra::app::ui
