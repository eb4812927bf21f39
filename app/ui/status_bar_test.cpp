#include "app/ui/status_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace tovra::app::ui {
namespace {

TEST(WholeWordsThatFit, CutsAfterTheLastWholeWord) {
  QFont font = QApplication::font();
  font.setPixelSize(12);
  const QFontMetricsF m(font);
  const auto w = [&](const QString& s) { return m.horizontalAdvance(s); };
  const QString ellipsis(QChar(0x2026));
  struct Case {
    QString text;
    double width;
    QString expected;
  };
  const Case cases[] = {
      {"Saved to this computer", w("Saved to this computer"), "Saved to this computer"},
      {"Saved to this computer", w("Saved to this") + w(ellipsis), "Saved to this" + ellipsis},
      {"Saved to this computer", w("Saved to this") + w(ellipsis) - 1, "Saved to" + ellipsis},
      // The third word is a separator: it goes with its space before the ellipsis.
      {"Online · synced 2 min ago", w("Online · synced") - 1, "Online" + ellipsis},
      {"Backup — failed twice", w("Backup — failed") - 1, "Backup" + ellipsis},
      {"Sync, then stop", w("Sync, then") - 1, "Sync" + ellipsis},
      {"Unsynchronised", w("Unsync"), "Unsynchronised"},  // one word: left to the ellipsis
      {"Nothing fits here", 1, "Nothing fits here"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wholeWordsThatFit(c.text, font, c.width), c.expected) << c.text.toStdString() << " @" << c.width;
  }
}

TEST(TovraStatusBar, SeparatorsMutedItemsAndTheTrailingHalf) {
  TovraStatusBar bar;
  TovraStatusBarModel model;
  int taps = 0;
  model.middle = TovraStatusItem{"status.saved", "All changes saved", {}, {}, 14, {}, {}, {}};
  model.trailing = {TovraStatusItem{"status.sync", "Online backup off", {}, {}, 14, {}, "Not connected", {}},
                    TovraStatusItem{"status.lock", "Lock", {}, "lock", 14, [&] { ++taps; }, {}, {}}};
  for (int i = 0; i < 6; ++i) {
    model.trailing.push_back(TovraStatusItem{QString("status.extra%1").arg(i), "A rather long status label", {}, {},
                                             14, [] {}, {}, {}});
  }
  bar.setModel(model);
  bar.resize(800, TovraStatusBar::kHeight);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QApplication::processEvents();

  // No leading items: no separator before the middle one; seven between the
  // eight trailing ones.
  EXPECT_EQ(bar.findChildren<QLabel*>("status.separator").size(), 7u);
  auto* sync = bar.findChild<QAbstractButton*>("status.sync");
  EXPECT_FALSE(sync->isEnabled());  // a hint without a tap: muted
  EXPECT_EQ(sync->toolTip(), "Not connected");
  QTest::mouseClick(bar.findChild<QWidget*>("status.lock"), Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  EXPECT_LE(bar.findChild<QWidget*>("status.trailing")->width(), 400);
  bar.resize(600, TovraStatusBar::kHeight);
  QApplication::processEvents();
  EXPECT_LE(bar.findChild<QWidget*>("status.trailing")->width(), 300);
}

}  // namespace
}  // namespace tovra::app::ui
