#include "core/store/store_error.h"

#include <gtest/gtest.h>

#include "core/store/error.h"
#include "core/store/optional_set.h"
#include "core/store/time_text.h"

namespace tovra::store {
namespace {

TEST(StoreError, DisplayTexts) {
  struct Case {
    StoreError error;
    const char* text;
  } cases[] = {
      {sqlite_error(SQLITE_ERROR, "no such table: gadgets"), "no such table: gadgets"},
      {StoreError::write_refused("TERMINAL_FACT_IMMUTABLE"), "TERMINAL_FACT_IMMUTABLE"},
      {StoreError::unknown_table("gadgets"), "no table named gadgets in the workspace schema"},
      {StoreError::unknown_column("products", "colour"), "products has no column named colour"},
      {StoreError::unsupported_value("products", "option_values"),
       "products.option_values takes a scalar; encode JSON to text before saving it"},
      {StoreError::backup("archive unreadable"), "archive unreadable"},
      {StoreError::replication("LAN history must commit with its dataset"),
       "LAN history must commit with its dataset"},
      {StoreError::list_query("bad sort"), "list query: bad sort"},
      {store_error_message("Receipt belongs to another business."), "Receipt belongs to another business."},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(tc.error.text(), tc.text);
    EXPECT_EQ(fmt_store_error(tc.error), tc.text);
    EXPECT_EQ(tovra::Error(tc.error).text(), tc.text);  // reaches the bridge unchanged
  }
  EXPECT_EQ(StoreError::unknown_column("products", "colour").debug(),
            "UnknownColumn { table: \"products\", column: \"colour\" }");
}

TEST(BridgeError, KeepsTheMessageAsTheTextAndTheCausesInTheReport) {
  tovra::Error e = tovra::Error("disk full").context("could not save the sale");
  EXPECT_EQ(e.text(), "could not save the sale");
  EXPECT_EQ(e.report(), "could not save the sale: disk full");
}

TEST(TimeText, BothFormsInUtc) {
  using namespace std::chrono;
  const Instant base = sys_days{2024y / May / 1} + 8h + 30min;
  struct Case {
    nanoseconds fraction;
    const char* rfc3339;
    const char* millis;
  } cases[] = {
      {0ns, "2024-05-01T08:30:00+00:00", "2024-05-01T08:30:00.000Z"},
      {120ms, "2024-05-01T08:30:00.120+00:00", "2024-05-01T08:30:00.120Z"},
      {1us, "2024-05-01T08:30:00.000001+00:00", "2024-05-01T08:30:00.000Z"},
      {1ns, "2024-05-01T08:30:00.000000001+00:00", "2024-05-01T08:30:00.000Z"},
      {999999999ns, "2024-05-01T08:30:00.999999999+00:00", "2024-05-01T08:30:00.999Z"},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(rfc3339_text(base + tc.fraction), tc.rfc3339);
    EXPECT_EQ(rfc3339_millis_text(base + tc.fraction), tc.millis);
  }
  EXPECT_EQ(rfc3339_millis_text(Instant{}), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(now_rfc3339_millis().size(), 24u);
}

TEST(MergeOptionalSets, AnyAbsorbsNoneIsNeutralSetsUnite) {
  using S = std::set<std::string>;
  const OptionalSet none = OptionalSetNone{};
  const OptionalSet any = OptionalSetAny{};
  EXPECT_EQ(merge_optional_sets(S{"a", "b"}, S{"b", "c"}), OptionalSet(S{"a", "b", "c"}));
  EXPECT_EQ(merge_optional_sets(none, S{"x"}), OptionalSet(S{"x"}));
  EXPECT_EQ(merge_optional_sets(S{"x"}, none), OptionalSet(S{"x"}));
  EXPECT_EQ(merge_optional_sets(S{"x"}, any), any);
  EXPECT_EQ(merge_optional_sets(any, none), any);
  EXPECT_EQ(merge_optional_sets(none, none), none);
}

}  // namespace
}  // namespace tovra::store
