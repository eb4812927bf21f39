#include "app/ui/backoffice/settings_kit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {

TEST(SettingsKit, ProgressClampsToTheBar) {
  const struct {
    double value, width, expected;
  } cases[] = {{-0.2, 200, 0}, {0, 200, 0}, {0.5, 200, 100}, {1, 200, 200}, {1.7, 200, 200}};
  for (const auto& c : cases) EXPECT_EQ(progressFillWidth(c.value, c.width), c.expected) << c.value;
}

TEST(SettingsKit, HairlineAndInkTagFollowTheCanvas) {
  const TovraCompactTokens& light = TovraCompactTokens::light();
  const TovraCompactTokens& dark = TovraCompactTokens::dark();
  EXPECT_EQ(settingsHairline(light), withAlpha(light.ink, 0.08));
  EXPECT_EQ(settingsHairline(dark), withAlpha(Qt::white, 0.07));
  EXPECT_EQ(inkTagColors(light), std::make_pair(light.ink, light.surface));
  // On a dark canvas an ink tag is a white pill with dark text.
  EXPECT_EQ(inkTagColors(dark), std::make_pair(QColor(Qt::white), dark.canvas));
}

TEST(SettingsKit, SettingRowTagNeedsBothTheFlagAndTheText) {
  const struct {
    bool showTag;
    const char* tag;
    bool shown;
  } cases[] = {{true, "", false}, {false, "New", false}, {true, "New", true}};
  for (const auto& c : cases) {
    TovraSettingRowSpec spec;
    spec.title = QStringLiteral("Receipts");
    spec.showTag = c.showTag;
    spec.tag = QString::fromUtf8(c.tag);
    TovraSettingRow row(spec);
    EXPECT_EQ(row.showsTag(), c.shown);
    EXPECT_EQ(row.findChild<StateTag*>() != nullptr, c.shown);
    EXPECT_FALSE(row.tappable());
  }
}

TEST(SettingsKit, HubTileRowsAndFootnote) {
  int rowTaps = 0, headTaps = 0;
  TovraHubTile empty({QStringLiteral("store"), QStringLiteral("Business"), QStringLiteral("Name, logo"), {}, {}, {}});
  EXPECT_FALSE(empty.showsFootnote());
  TovraHubTile tile({QStringLiteral("store"),
                     QStringLiteral("Business"),
                     QStringLiteral("Name, logo"),
                     {{QStringLiteral("Tax"), QStringLiteral("Missing"), TovraStateDot::bad, {}, [&] { ++rowTaps; }, {}},
                      {QStringLiteral("Currency"), QStringLiteral("TZS"), TovraStateDot::none, QStringLiteral("Set"),
                       {}, {}}},
                     QStringLiteral("Last changed"),
                     QStringLiteral("today"),
                     [&] { ++headTaps; },
                     QStringLiteral("hub.business")});
  EXPECT_TRUE(tile.showsFootnote());
  EXPECT_GT(tile.sizeHint().height(), empty.sizeHint().height());
  tile.resize(360, tile.sizeHint().height());
  QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.rowRect(0).center().toPoint());
  QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(rowTaps, 1);
  EXPECT_EQ(headTaps, 1);
}

TEST(SettingsKit, ClearingTheFindFieldReportsTheEmptyTextOnce) {
  QStringList reported;
  TovraFindField field({QStringLiteral("Find a setting"), [&](const QString& t) { reported << t; }, {},
                        QStringLiteral("Ctrl K"), QStringLiteral("settings.find"), QStringLiteral("settings.find.clear"),
                        QStringLiteral("Clear"), 44});
  field.resize(320, 44);
  EXPECT_TRUE(field.showsBadge());
  EXPECT_FALSE(field.showsClear());
  QTest::keyClicks(field.editor(), "tax");
  EXPECT_TRUE(field.showsClear());
  EXPECT_FALSE(field.showsBadge());
  reported.clear();
  auto* clear = field.findChild<QWidget*>(QStringLiteral("settings.find.clear"));
  ASSERT_NE(clear, nullptr);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(reported, QStringList{QString()});
  EXPECT_TRUE(field.editor()->text().isEmpty());
  EXPECT_TRUE(field.showsBadge());
}

}  // namespace
}  // namespace tovra::app::ui
