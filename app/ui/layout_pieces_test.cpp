#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <cmath>

#include "app/ui/gap_below.h"
#include "app/ui/link_flow.h"
#include "app/ui/stacked_actions.h"

namespace tovra::app::ui {
namespace {

TEST(GapBelow, TheGapGoesWithTheHeight) {
  EXPECT_EQ(gapBelowHeight(0, 12), 0);
  EXPECT_EQ(gapBelowHeight(30, 12), 42);
  EXPECT_EQ(gapBelowChildMax(10, 14), 0);
  EXPECT_EQ(gapBelowChildMax(100, 14), 86);
  EXPECT_EQ(gapBelowChildMax(std::nullopt, 14), std::nullopt);

  auto* header = new QLabel(QStringLiteral("Suppliers"));
  TovraGapBelow gap(12, header);
  EXPECT_EQ(gap.sizeHint().height(), header->sizeHint().height() + 12);
  header->hide();  // a collapsed header takes its gap with it
  EXPECT_EQ(gap.sizeHint().height(), 0);
  header->show();
  gap.show();
  gap.resize(200, 10);
  EXPECT_EQ(header->height(), 0);  // a gap of 12 in 10 leaves the child nothing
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

TEST(LinkFlow, DropsSeparatorsAtLineEnds) {
  const QSizeF link(40, 20);
  const QSizeF dot(10, 16);
  struct Case {
    const char* name;
    std::vector<QSizeF> sizes;
    double maxWidth;
    std::vector<bool> placed;
    QSizeF size;
  };
  const Case cases[] = {
      {"one line", {link, dot, link, dot, link}, 140, {true, true, true, true, true}, {140, 20}},
      {"third wraps", {link, dot, link, dot, link}, 130, {true, true, true, false, true}, {90, 40}},
      {"full-width link alone",
       {link, dot, QSizeF(100, 20), dot, link},
       100,
       {true, false, true, false, true},
       {100, 60}},
      {"no width at all", {link, dot, link}, std::nan(""), {true, false, true}, {40, 40}},
  };
  for (const Case& c : cases) {
    const LinkFlowArrangement got = arrangeLinkFlow(c.sizes, c.maxWidth);
    EXPECT_EQ(got.placed, c.placed) << c.name;
    if (!std::isnan(c.maxWidth)) EXPECT_EQ(got.size, c.size) << c.name;
  }
  // Lines are centred; items centred in their line's height.
  const LinkFlowArrangement wrapped = arrangeLinkFlow({link, dot, link, dot, link}, 130);
  EXPECT_EQ(wrapped.offsets[0], QPointF(0, 0));
  EXPECT_EQ(wrapped.offsets[1], QPointF(40, 2));
  EXPECT_EQ(wrapped.offsets[4], QPointF(25, 20));
  EXPECT_EQ(wrapped.offsets[3], QPointF(0, 0));
}

TEST(LinkFlow, AnUnplacedSeparatorIsNeitherDrawnNorHit) {
  QWidget row;
  QList<QWidget*> links;
  for (const char* text : {"Help", "Privacy", "Terms"}) links << new QLabel(QString::fromLatin1(text), &row);
  TovraLinkFlow* flow = tovraCalmLinkRow(&row, links);
  ASSERT_EQ(flow->count(), 5);
  const int oneLine = flow->sizeHint().width();
  flow->setGeometry(QRect(0, 0, oneLine, 100));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(flow->isPlaced(i)) << i;
  flow->setGeometry(QRect(0, 0, oneLine - 1, 100));
  EXPECT_FALSE(flow->isPlaced(3));
  EXPECT_TRUE(flow->itemAt(3)->widget()->geometry().isEmpty());
  EXPECT_GT(flow->heightForWidth(oneLine - 1), flow->heightForWidth(oneLine));
}

TEST(StackedActions, HeightsAndPinning) {
  struct Case {
    int actions;
    double caption;
    bool hasPrimary;
    double expected;
  };
  const double c = 20;
  for (const Case& k : {Case{0, c, true, 56}, Case{0, c, false, 0}, Case{2, c, false, c + 96},
                        Case{3, c, true, c + 132 + 16 + 12 + 56}, Case{1, 0, true, 44 + 12 + 56}}) {
    EXPECT_EQ(TovraStackedActions::height(k.actions, k.caption, k.hasPrimary), k.expected) << k.actions;
  }
  EXPECT_TRUE(TovraStackedActions::fitsPinnedHeight(100, 200));  // exactly half
  EXPECT_FALSE(TovraStackedActions::fitsPinnedHeight(100.5, 200));
  EXPECT_FALSE(TovraStackedActions::fitsPinnedHeight(100, std::nan("")));

  QWidget view;
  const double caption = TovraStackedActions::captionHeight(&view);
  EXPECT_GT(caption, 16);
  EXPECT_EQ(TovraStackedActions::heightFor(&view, 2, true, false), caption + 96);
  const double pinned = TovraStackedActions::heightFor(&view, 3, true);
  EXPECT_TRUE(TovraStackedActions::fitsPinned(&view, 3, pinned * 2));
  EXPECT_FALSE(TovraStackedActions::fitsPinned(&view, 3, pinned * 2 - 1));
}

}  // namespace
}  // namespace tovra::app::ui
