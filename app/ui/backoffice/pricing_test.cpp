#include "app/ui/backoffice/pricing.h"

#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {

TEST(PriceCellLook, CaptionBorderAndFillByState) {
  using Tone = TovraPriceCellTone;
  for (bool dark : {false, true}) {
    const TovraCompactTokens& t = TovraCompactTokens::of(dark);
    const struct {
      Tone tone;
      bool editing, raised;
      TovraCellLook expected;
    } cases[] = {
        {Tone::plain, false, false, {t.sunken, std::nullopt, 0, t.inkFaint}},
        {Tone::plain, false, true, {t.surface, std::nullopt, 0, t.inkFaint}},
        {Tone::quantityBreak, false, false, {t.sunken, std::nullopt, 0, t.accentInk}},
        {Tone::byHand, false, false, {t.sunken, t.wait, 1.5, t.waitInk()}},
        {Tone::byHand, true, false, {t.sunken, t.ink, 2, t.waitInk()}},  // editing wins
        {Tone::readOnly, false, true, {std::nullopt, t.hairline, 1.5, t.inkFaint}},
        {Tone::readOnly, true, false, {std::nullopt, t.ink, 2, t.inkFaint}},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(priceCellLook(c.tone, c.editing, c.raised, t), c.expected) << int(c.tone) << c.editing << dark;
    }
  }
  // The hand-typed caption's amber differs between the canvases.
  EXPECT_EQ(TovraCompactTokens::light().waitInk(), QColor::fromRgba(0xFF8F6209));
  EXPECT_EQ(TovraCompactTokens::dark().waitInk(), QColor::fromRgba(0xFFEDBB62));
}

TEST(UnitCellLook, ReadOnlyFocusedAndRaised) {
  const TovraCompactTokens& t = TovraCompactTokens::light();
  const struct {
    bool readOnly, focused, raised;
    TovraCellLook expected;
  } cases[] = {
      {false, false, false, {t.sunken, std::nullopt, 0, t.ink}},
      {false, false, true, {t.surface, std::nullopt, 0, t.ink}},
      {false, true, false, {t.sunken, t.ink, 2, t.ink}},
      {true, false, false, {std::nullopt, t.hairline, 1.5, t.inkSoft}},
      {true, true, false, {std::nullopt, t.ink, 2, t.inkSoft}},
  };
  for (const auto& c : cases) EXPECT_EQ(unitCellLook(c.readOnly, c.focused, c.raised, t), c.expected);
}

TEST(PricingCells, WhatIsTappable) {
  int taps = 0, removes = 0;
  TovraUnitCell readOnly({QStringLiteral("Box"), {}, true, false, false, [&] { ++taps; }});
  readOnly.resize(146, 46);
  QTest::mouseClick(&readOnly, Qt::LeftButton);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(readOnly.showsChevron());
  TovraUnitCell open({QStringLiteral("Box"), QStringLiteral("850 a piece"), false, false, false, [&] { ++taps; }});
  open.resize(146, 46);
  QTest::mouseClick(&open, Qt::LeftButton);
  EXPECT_EQ(taps, 1);

  TovraPriceCell fixed({QStringLiteral("Standard"), {}, QStringLiteral("1,200"), TovraPriceCellTone::readOnly});
  EXPECT_FALSE(fixed.tappable());

  TovraBreakChip plain({false, QStringLiteral("10+"), QStringLiteral("950"), {}, [&] { ++taps; }});
  EXPECT_EQ(plain.padding(), std::make_pair(10.0, 10.0));
  TovraBreakChip removable({false, QStringLiteral("10+"), QStringLiteral("950"), [&] { ++removes; }, [&] { ++taps; }});
  EXPECT_EQ(removable.padding(), std::make_pair(10.0, 7.0));
  QTest::mouseClick(&removable, Qt::LeftButton, {}, removable.removeRect().center().toPoint());
  QTest::mouseClick(&removable, Qt::LeftButton, {}, QPoint(4, 14));
  EXPECT_EQ(removes, 1);
  EXPECT_EQ(taps, 2);
}

TEST(PriceLadder, OnlyTheCurrentStepIsInverted) {
  for (bool dark : {false, true}) {
    const TovraCompactTokens& t = TovraCompactTokens::of(dark);
    EXPECT_EQ(TovraPriceLadder::tileLook(false, t), (TovraPriceLadder::TileLook{t.sunken, t.inkSoft, t.ink}));
    const auto inverted = TovraPriceLadder::tileLook(true, t);
    EXPECT_EQ(inverted.fill, dark ? QColor(Qt::white) : t.ink);
    EXPECT_EQ(inverted.price, dark ? t.canvas : t.surface);
    EXPECT_EQ(inverted.caption, withAlpha(inverted.price, 0.7));
  }
}

TEST(UnitOption, BorderOnlyWhenLargeAndSelected) {
  const struct {
    bool large, selected, bordered, filled;
  } cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, false, true},
               {false, false, false, false}};
  for (const auto& c : cases) {
    TovraUnitOption option({QStringLiteral("Carton"), QStringLiteral("12 pieces"), QStringLiteral("9,600"),
                            QStringLiteral("800 a piece"), c.selected, [] {}, c.large});
    EXPECT_EQ(option.bordered(), c.bordered);
    EXPECT_EQ(option.filled(), c.filled);
  }
}

TEST(EditorLineHeader, ColumnsFromTheRight) {
  const auto cols = TovraEditorLineHeader::columns(1000);
  ASSERT_EQ(cols.size(), 5u);
  EXPECT_EQ(cols[4].right(), 1000 - 46);  // 16 and the empty 30 after the line total
  EXPECT_EQ(cols[4].width(), 108);
  EXPECT_EQ(cols[3].width(), 142);
  EXPECT_EQ(cols[2].width(), 146);
  EXPECT_EQ(cols[1].width(), 116);
  EXPECT_EQ(cols[0].left(), 62);
  EXPECT_EQ(cols[0].right() + 16, cols[1].left());
}

}  // namespace
}  // namespace tovra::app::ui
