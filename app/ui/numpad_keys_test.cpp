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

}  // namespace
}  // namespace tovra::app::ui
