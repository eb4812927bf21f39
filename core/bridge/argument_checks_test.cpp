#include "core/bridge/argument_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovra::bridge {
namespace {

TEST(ArgumentChecks, RowTextsAndActivityTexts) {
  struct Case {
    std::string text;
    std::string rows_error;  // empty: passes
    std::string row_error;
  };
  const std::vector<Case> cases = {
      {"[]", "", "a row must be a JSON object"},
      {"{}", "rows must be a JSON array", ""},
      {"[{}, 3]", "a row must be a JSON object", "a row must be a JSON object"},
      {"[{\"id\":\"a\"},{\"id\":\"b\"}]", "", "a row must be a JSON object"},
      {"\"text\"", "rows must be a JSON array", "a row must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto rows = parse_rows_json(c.text);
    EXPECT_EQ(rows ? "" : rows.error().text(), c.rows_error);
    auto row = parse_row_json(c.text);
    EXPECT_EQ(row ? "" : row.error().text(), c.row_error);
    EXPECT_TRUE(parse_json_text(c.text));
  }
  // Invalid JSON answers the parser's own message.
  auto broken = parse_rows_json("[{");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().text().find("parse error"), std::string::npos) << broken.error().text();
  EXPECT_FALSE(parse_json_text(""));
  // Nesting past the limit is refused before it can exhaust the stack.
  EXPECT_FALSE(parse_row_json("{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"));

  // Blank activity texts become absent; others stay untrimmed.
  store::ActivityContext context = activity_context_from("u-1", std::string(""), std::nullopt,
                                                         std::string("   "), std::string(" Till 1 "));
  EXPECT_EQ(context.user_id, "u-1");
  EXPECT_EQ(context.user_name, std::nullopt);
  EXPECT_EQ(context.device_id, std::nullopt);
  EXPECT_EQ(context.device_name, std::nullopt);
  EXPECT_EQ(context.terminal_name, " Till 1 ");
  EXPECT_FALSE(activity_context_from(std::string("\t\u2003\n"), {}, {}, {}, {}).user_id);
}

}  // namespace
}  // namespace tovra::bridge
