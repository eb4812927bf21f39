#include "core/store/time_text.h"

#include <gtest/gtest.h>

namespace tovra::store {
namespace {

TEST(TimeText, ParsesRfc3339Times) {
  using namespace std::chrono;
  Instant base = sys_days(2024y / May / 1) + 8h + 30min;
  EXPECT_EQ(parse_rfc3339("2024-05-01T08:30:00Z"), base);
  EXPECT_EQ(parse_rfc3339("2024-05-01T11:30:00+03:00"), base);
  EXPECT_EQ(parse_rfc3339("2024-05-01t08:30:00.120z"), base + 120ms);
  EXPECT_EQ(parse_rfc3339("2999-01-01T00:00:00Z"), Instant::max());
  for (const char* bad : {"2024-05-01", "2024-05-01T08:30:00", "2024-02-30T00:00:00Z", "2024-05-01T08:30:00.Z",
                          "2024-05-01 08:30:00Z", "2024-05-01T08:30:00+0300", "garbage"}) {
    EXPECT_EQ(parse_rfc3339(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(parse_rfc3339("2024-05-01 08:30:00Z", DateTimeSeparator::kTOrSpace), base);
  EXPECT_EQ(parse_rfc3339("2024-05-01T08:30:00Z", DateTimeSeparator::kTOrSpace), base);
}

}  // namespace
}  // namespace tovra::store
