#include "app/native/records/label_layout.h"

#include <gtest/gtest.h>

namespace tovra::app::native {
namespace {

// The 24-per-page A4 sheet.
bridge::DomainLabelTemplate a4() {
  return {3, 2.5, 0, 33.9, "sheet-a4-24", "sheet", 7.25, 12.9, "A4", 297, 210, 8, 63.5};
}

TEST(LabelLayout, CellsRunRowByRowAfterMarginsAndGaps) {
  EXPECT_EQ(labelCellsPerPage(a4()), 24);
  EXPECT_EQ(labelCellBox(a4(), 0), (LabelBox{7.25, 12.9, 63.5, 33.9}));
  EXPECT_EQ(labelCellBox(a4(), 2), (LabelBox{7.25 + 2 * 66.0, 12.9, 63.5, 33.9}));
  EXPECT_EQ(labelCellBox(a4(), 3), (LabelBox{7.25, 12.9 + 33.9, 63.5, 33.9}));
  // The last cell ends one side margin before the page's right edge.
  auto last = labelCellBox(a4(), 23);
  ASSERT_TRUE(last);
  EXPECT_NEAR(last->xMm + last->widthMm + 7.25, 210, 1e-9);
  EXPECT_FALSE(labelCellBox(a4(), 24));
  EXPECT_FALSE(labelCellBox(a4(), -1));
}

TEST(LabelLayout, RollAndEmptyTemplates) {
  bridge::DomainLabelTemplate roll{1, 0, 0, 25, "roll-50x25", "roll", 0, 0, "Roll", 25, 50, 1, 50};
  EXPECT_EQ(labelCellBox(roll, 0), (LabelBox{0, 0, 50, 25}));
  EXPECT_FALSE(labelCellBox(roll, 1));
  bridge::DomainLabelTemplate none = roll;
  none.columns = 0;
  EXPECT_EQ(labelCellsPerPage(none), 0);
  EXPECT_FALSE(labelCellBox(none, 0));
}

}  // namespace
}  // namespace tovra::app::native
