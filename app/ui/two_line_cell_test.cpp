#include "app/ui/two_line_cell.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace tovra::app::ui {
namespace {

TEST(SellTwoLines, NoteToneAndTheme) {
  const auto& light = TovraCompactTokens::light();
  const auto& dark = TovraCompactTokens::dark();
  EXPECT_EQ(sellNoteStyle(SellLineTone::quiet, light), (SellNoteStyle{light.inkFaint, QFont::Normal, 11.5}));
  EXPECT_EQ(sellNoteStyle(SellLineTone::waiting, light), (SellNoteStyle{QColor(0x8F, 0x62, 0x09), QFont::DemiBold, 11.5}));
  EXPECT_EQ(sellNoteStyle(SellLineTone::waiting, dark).color, QColor(0xED, 0xBB, 0x62));

  SellTwoLines single(QStringLiteral("Acme"));
  EXPECT_EQ(single.noteLabel(), nullptr);
  SellTwoLines twoLines(QStringLiteral("Acme"), QStringLiteral("Due tomorrow"), SellLineTone::waiting,
                        QStringLiteral("event"));
  ASSERT_NE(twoLines.noteLabel(), nullptr);
  EXPECT_EQ(twoLines.noteLabel()->font().weight(), QFont::DemiBold);
  EXPECT_NE(twoLines.findChild<QLabel*>(QStringLiteral("sellTwoLines.icon")), nullptr);
  SellTwoLines ready(QStringLiteral("ignored"), {}, SellLineTone::quiet, QStringLiteral("event"),
                     new QLabel(QStringLiteral("Custom")));
  EXPECT_EQ(ready.findChild<QLabel*>(QStringLiteral("sellTwoLines.title")), nullptr);
  EXPECT_EQ(ready.findChild<QLabel*>(QStringLiteral("sellTwoLines.icon")), nullptr);
}

}  // namespace
}  // namespace tovra::app::ui
