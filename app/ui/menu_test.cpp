#include "app/ui/menu.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/ui/modal_route.h"
#include "app/ui/motion.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

struct ReducedMotion : TovraMotionSettings {
  bool reduceMotion() const override { return true; }
};

std::vector<TovraMenuChoice> choices() {
  return {{QString("small"), "Small", "size", std::nullopt, false, false, false, {}},
          {QString("large"), "Large", {}, QString("Two columns"), true, false, false, {}},
          {QString("remove"), "Remove", "delete", std::nullopt, false, true, true, "tile.remove"}};
}

struct Result {
  bool done = false;
  std::optional<QVariant> value;
};

QCoro::Task<> run(QWidget* window, QRectF anchor, Result* out) {
  out->value = co_await showTovraMenu(window, anchor, QString("Tile size"), choices());
  out->done = true;
}

TEST(TovraMenu, ChoiceKeysAndPlacementOnAWideWindow) {
  TovraMotion::setSettings(std::make_shared<ReducedMotion>());
  EXPECT_EQ(menuChoiceKey(choices()[0]), "tovra.menu.small");
  EXPECT_EQ(menuChoiceKey(choices()[2]), "tile.remove");
  TovraMenuChoice same = choices()[0];
  same.label = "Other";
  EXPECT_EQ(menuChoiceKey(same), menuChoiceKey(choices()[0]));  // equal values, equal keys

  QWidget window;
  applyTovraTheme(&window, TovraTheme::of(false, TovraTypography::standard()));
  window.resize(1000, 700);
  window.show();
  Result r;
  run(&window, QRectF(100, 600, 40, 30), &r);  // near the bottom: opens above
  auto* card = window.findChild<QWidget*>("tovra.menu");
  ASSERT_NE(card, nullptr);
  EXPECT_LT(card->geometry().center().y(), 600);
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  ASSERT_TRUE(window.grab().save(folder + "/popup_menu_1000x700_light.png"));
  std::printf("screen: %s\n", qPrintable(folder + "/popup_menu_1000x700_light.png"));
  QTest::mouseClick(window.findChild<QWidget*>("tovra.menu.large"), Qt::LeftButton);
  QTRY_VERIFY(r.done);
  EXPECT_EQ(r.value, QVariant(QString("large")));

  // A tap outside the card closes it with none.
  Result outside;
  run(&window, QRectF(100, 100, 40, 30), &outside);
  QTest::mouseClick(window.findChild<QWidget*>("tovra.menu.route"), Qt::LeftButton, {}, QPoint(900, 650));
  QTRY_VERIFY(outside.done);
  EXPECT_FALSE(outside.value.has_value());
}

TEST(TovraMenu, CompactWindowShowsTouchRowsInASheet) {
  TovraMotion::setSettings(std::make_shared<ReducedMotion>());
  QWidget window;
  window.resize(390, 844);
  window.show();
  Result r;
  run(&window, QRectF(10, 10, 40, 30), &r);
  auto* row = window.findChild<QWidget*>("tovra.menu.small");
  ASSERT_NE(row, nullptr);
  EXPECT_GE(row->minimumHeight(), 56);
  QTest::mouseClick(row, Qt::LeftButton);
  QTRY_VERIFY(r.done);
  EXPECT_EQ(r.value, QVariant(QString("small")));
}

}  // namespace
}  // namespace tovra::app::ui
