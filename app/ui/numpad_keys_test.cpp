#include "app/ui/numpad_keys.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tovra::app::ui {
namespace {

TEST(NumpadDigitKeys, EachKeyHandsItsDigit) {
  QStringList typed;
  NumpadDigitKeys keys([&](const QString& digit) { typed << digit; });
  for (const auto& row : numpadDigitRows()) {
    for (const QString& digit : row) {
      auto* key = keys.findChild<QPushButton*>(QStringLiteral("numpad.digit.") + digit);
      ASSERT_NE(key, nullptr) << digit.toStdString();
      key->click();
    }
  }
  EXPECT_EQ(typed, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(TovraGapBelow, OnlyAChangedGapLaysOutAgain) {
  auto* child = new QWidget();
  child->setMinimumSize(10, 20);
  TovraGapBelow gap(8, child);
  gap.show();
  gap.resize(100, 40);
  EXPECT_EQ(child->height(), 32);
  gap.updateGap(8);
  EXPECT_EQ(gap.layoutObject().layoutRequests(), 0);
  gap.updateGap(12);
  EXPECT_EQ(gap.layoutObject().layoutRequests(), 1);
  EXPECT_EQ(child->height(), 28);  // the child sits 4 further from what follows
  EXPECT_EQ(gap.sizeHint().height() - child->sizeHint().height(), 12);
}

}  // namespace
}  // namespace tovra::app::ui
