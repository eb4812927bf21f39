#include "app/ui/motion/landed_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include "app/ui/motion.h"
#include "app/ui/motion_fixture.h"

namespace tovra::app::ui {
namespace {

using Landed = MotionTest;

std::vector<TovraLandedList::Row> rows(const QStringList& keys) {
  std::vector<TovraLandedList::Row> out;
  for (const QString& k : keys) out.push_back({k, new QLabel(k)});
  return out;
}

QStringList shown(const TovraLandedList& list) {
  QStringList out;
  for (const auto& e : list.entries()) out << e.key + (e.leaving ? "-" : "");
  return out;
}

TEST_F(Landed, RemovedRowLeavesInPlaceAndCanBeRevived) {
  TovraLandedList list;
  list.resize(200, 300);
  list.setRows(rows({"a", "b", "c"}), 1);
  list.show();
  const quint64 b = list.entries()[1].identity;
  QPointer<LandedRow> bRow = list.rowOf(b);

  list.setRows(rows({"a", "c"}), 1);
  EXPECT_EQ(shown(list), (QStringList{"a", "b-", "c"}));
  EXPECT_LT(bRow->showValue(), 1.0 + 1e-9);

  list.setRows(rows({"a", "b", "c"}), 1);
  EXPECT_EQ(shown(list), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(list.rowOf(list.entries()[1].identity), bRow.data());
  EXPECT_EQ(bRow->washValue(), 0);  // revived, not arrived

  // A new row arrives with a wash.
  list.setRows(rows({"a", "b", "c", "d"}), 1);
  EXPECT_GT(list.rowOf(list.entries()[3].identity)->washValue(), 0);

  // It is gone after fading (120 ms) and collapsing (200 ms).
  list.setRows(rows({"a", "c", "d"}), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return list.entries().size() == 3; }, 2000));
  EXPECT_EQ(shown(list), (QStringList{"a", "c", "d"}));
}

TEST_F(Landed, QuietUpdatesAndReducedMotionReplaceAtOnce) {
  TovraLandedList list;
  list.setRows(rows({"a", "b"}), 1);
  list.setRows(rows({"a"}), 2);  // a new scope: no leaving row
  EXPECT_EQ(shown(list), QStringList{"a"});

  reduce(true);
  list.setRows(rows({"a", "x"}), 2);
  EXPECT_EQ(list.rowOf(list.entries()[1].identity)->washValue(), 0);
  list.setRows(rows({"x"}), 2);
  EXPECT_EQ(shown(list), QStringList{"x"});

  QLabel orphan;
  EXPECT_THROW(list.setRows({{"", &orphan}}, 2), std::invalid_argument);
}

}  // namespace
}  // namespace tovra::app::ui
