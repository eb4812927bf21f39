#include "app/shell/build_stamp.h"

#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

TEST(BuildStamp, TimeTodayElseMonthAndDay) {
  const QDateTime now(QDate(2026, 3, 7), QTime(17, 0));
  EXPECT_EQ(buildStampFor(QDateTime(QDate(2026, 3, 7), QTime(9, 5)), now), "Build 09:05");
  EXPECT_EQ(buildStampFor(QDateTime(QDate(2025, 3, 7), QTime(9, 5)), now), "Build 3/7 09:05");
  EXPECT_EQ(buildStampFor(QDateTime(QDate(2026, 12, 24), QTime(23, 59)), now), "Build 12/24 23:59");
  EXPECT_TRUE(tovraBuildStamp().startsWith("Build "));
}

}  // namespace
}  // namespace tovra::app::shell
