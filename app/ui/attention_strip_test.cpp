#include "app/ui/attention_strip.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace tovra::app::ui {
namespace {

TEST(AttentionStripRules, LayoutColumnsAndRows) {
  EXPECT_EQ(attentionWideNeed({}), 212);
  EXPECT_EQ(attentionWideNeed({100, 150}), 212 + 250 + 8);
  EXPECT_EQ(attentionPillNeed(80, 10), 151);
  struct {
    double width, wideNeed;
    TovraAttentionLayout layout;
  } layouts[] = {
      {719, 300, TovraAttentionLayout::narrow},   // short labels still get chips below 720
      {720, 300, TovraAttentionLayout::wide},     //
      {720, 720, TovraAttentionLayout::wide},     //
      {800, 801, TovraAttentionLayout::wrapped},  //
      {std::nan(""), 5000, TovraAttentionLayout::wide},
  };
  for (const auto& c : layouts) EXPECT_EQ(attentionLayoutFor(c.width, c.wideNeed), c.layout) << c.width;
  struct {
    double width, largest;
    int columns;
  } columns[] = {{760, 240, 3}, {760, 241, 2}, {760, 364, 2}, {760, 365, 1}, {760, 0, 3}};
  for (const auto& c : columns) EXPECT_EQ(attentionColumns(c.width, c.largest), c.columns) << c.largest;
  EXPECT_EQ(attentionRowSizes(5, 2), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(attentionRowSizes(3, 3), (std::vector<int>{3}));
  EXPECT_EQ(attentionRowSizes(2, 1), (std::vector<int>{1, 1}));
  EXPECT_TRUE(attentionRowSizes(0, 3).empty());
}

TEST(TovraAttentionStrip, ChoosesByWidthAndTaps) {
  QWidget window;
  auto* strip = new TovraAttentionStrip(&window);
  int tapped = 0;
  strip->setModel({{"Tickets waiting", 2, [&] { ++tapped; }, true}, {"Bills to close", 0, {}, false}}, "Needs you",
                  "Counts from today");
  window.show();
  strip->resize(719, 60);
  EXPECT_EQ(strip->layoutShown(), TovraAttentionLayout::narrow);
  ASSERT_NE(strip->findChild<QWidget*>("tovra.attention.narrow"), nullptr);
  strip->resize(1200, 60);
  EXPECT_EQ(strip->layoutShown(), TovraAttentionLayout::wide);
  auto* well = strip->findChild<QAbstractButton*>("tovra.attention.Tickets waiting");
  ASSERT_NE(well, nullptr);
  EXPECT_EQ(well->accessibleName(), "Tickets waiting, 2");
  QTest::mouseClick(well, Qt::LeftButton);
  EXPECT_EQ(tapped, 1);
  // An item without a tap shows its count and does nothing.
  QTest::mouseClick(strip->findChild<QAbstractButton*>("tovra.attention.Bills to close"), Qt::LeftButton);
  EXPECT_EQ(tapped, 1);
  std::vector<TovraAttentionItem> five;
  for (const char* label : {"Tickets waiting", "Bills to close", "Approvals", "Orders to pack", "Below reorder"}) {
    five.push_back({label, 12, {}, false});
  }
  strip->setModel(five, "Needs you", "Counts from today");
  strip->resize(760, 60);
  EXPECT_EQ(strip->layoutShown(), TovraAttentionLayout::wrapped);
}

}  // namespace
}  // namespace tovra::app::ui
