#include "update/src/json_reader.h"

#include <gtest/gtest.h>

namespace tovra::update {
namespace {

// Nesting of read records and lists is bounded; skipped values are not.
TEST(JsonCursor, DepthAllowanceCountsOnlyWhatIsRead) {
  auto nested_lists = [](int depth) {
    std::string text = std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    JsonCursor c(text);
    std::function<JsonStatus()> item = [&]() -> JsonStatus { return c.read_list(item); };
    auto r = c.read_list(item);
    return r ? std::string("ok") : r.error().description;
  };
  EXPECT_EQ(nested_lists(127), "ok");
  EXPECT_EQ(nested_lists(128), "recursion limit exceeded");

  const std::string skipped = "{\"x\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
  JsonCursor c(skipped);
  EXPECT_TRUE(c.read_record("R", {}, false, [](std::size_t) -> JsonStatus { return {}; }));
}

}  // namespace
}  // namespace tovra::update
