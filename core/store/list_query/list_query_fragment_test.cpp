#include "core/store/list_query/fragment.h"

#include <gtest/gtest.h>

#include "core/store/list_query/request.h"
#include "core/store/list_query/where.h"

namespace tovra::store::list_query {
namespace {

using nlohmann::json;

PlaceholderContext context(json params = json::object()) {
  return PlaceholderContext{"+180 minutes", "co1", std::move(params)};
}

TEST(ExpandPlaceholders, BindsEveryPlaceholderAsAValue) {
  struct Case {
    std::string sql_template;
    json params;
    std::string text;
    std::vector<SqlValue> values;
  };
  const std::vector<Case> cases = {
      {R"(t."sales_rep_id" = {p:me})", {{"me", "u1"}}, R"(t."sales_rep_id" = ?)", {std::string("u1")}},
      {R"(t."sales_rep_id" = {p:me})", json::object(), R"(t."sales_rep_id" = ?)", {std::string()}},
      {"{p:n} > 1", {{"n", 5}}, "? > 1", {5.0}},
      {"{p:b} {p:l}", {{"b", true}, {"l", json::array()}}, "? ?", {std::string(), std::string()}},
      {"c = {company} AND strftime('%H', x, {off})", json::object(), "c = ? AND strftime('%H', x, ?)",
       {std::string("co1"), std::string("+180 minutes")}},
      {"no braces } here", json::object(), "no braces } here", {}},
  };
  for (const auto& c : cases) {
    auto expanded = expand_placeholders(context(c.params), c.sql_template);
    ASSERT_TRUE(expanded.has_value()) << c.sql_template << ": " << expanded.error();
    EXPECT_EQ(expanded->text, c.text);
    EXPECT_EQ(expanded->values, c.values) << c.sql_template;
  }
}

TEST(ExpandPlaceholders, MalformedTemplatesFail) {
  EXPECT_EQ(expand_placeholders(context(), "a = {p:x").error(), "unclosed placeholder in a = {p:x");
  EXPECT_EQ(expand_placeholders(context(), "a = {x}").error(), "unknown placeholder {x}");
  EXPECT_EQ(expand_placeholders(context(), "a = {}").error(), "unknown placeholder {}");
  EXPECT_EQ(expand_placeholders(context(), "a = {p:}").error(), "unknown placeholder {p:}");
}

TEST(AppendInList, SwitchesToOneJsonValueAbove100Texts) {
  std::vector<std::string> ids;
  for (int i = 0; i < 100; ++i) ids.push_back("id" + std::to_string(i));
  SqlFragment hundred;
  append_in_list(hundred, ids);
  EXPECT_EQ(hundred.values.size(), 100u);
  EXPECT_TRUE(hundred.text.starts_with("(?, ?"));

  ids.push_back("x\"y");
  SqlFragment more;
  append_in_list(more, ids);
  EXPECT_EQ(more.text, "(SELECT value FROM json_each(?))");
  ASSERT_EQ(more.values.size(), 1u);
  EXPECT_EQ(json::parse(std::get<std::string>(more.values[0])).size(), 101u);

  SqlFragment none;
  append_in_list(none, {});
  EXPECT_EQ(none.text, "()");
}

TEST(EscapeLike, EscapesBackslashFirst) {
  EXPECT_EQ(escape_like("50%_off\\"), "50\\%\\_off\\\\");
  EXPECT_EQ(offset_modifier_text(180), "+180 minutes");
  EXPECT_EQ(offset_modifier_text(0), "+0 minutes");
  EXPECT_EQ(offset_modifier_text(-60), "-60 minutes");
}

ListQuery parsed(const json& request) {
  auto q = parse_list_request(request, "co1");
  EXPECT_TRUE(q.has_value()) << (q ? "" : q.error());
  return q.value_or(ListQuery{});
}

std::string where_text(const json& request, WhereOptions options = {}) {
  auto where = build_list_where(parsed(request), options);
  EXPECT_TRUE(where.has_value());
  return where ? where->text : std::string();
}

TEST(BuildListWhere, CompanyViewSearchAndFilters) {
  WhereOptions plain;
  plain.plain_company = true;
  auto bare = build_list_where(parsed({{"list", "sales_orders"}}), plain);
  EXPECT_EQ(bare->text, R"(t."company_id" = ? AND t."deleted_at" IS NULL)");
  EXPECT_EQ(bare->values, std::vector<SqlValue>{std::string("co1")});
  EXPECT_EQ(where_text({{"list", "sales_orders"}}), R"(+t."company_id" = ? AND t."deleted_at" IS NULL)");

  // ASCII search: LIKE with an escaped needle; non-ASCII or long: tovra_lower.
  auto like = build_list_where(parsed({{"list", "order_payments"}, {"search", " 50%_OFF "}}), {});
  EXPECT_TRUE(like->text.ends_with(R"(AND (t."number" LIKE ? ESCAPE '\'))")) << like->text;
  EXPECT_EQ(std::get<std::string>(like->values.back()), "%50\\%\\_off%");
  auto unicode = build_list_where(parsed({{"list", "order_payments"}, {"search", "  ÉCOLE "}}), {});
  EXPECT_TRUE(unicode->text.ends_with(R"(AND (instr(tovra_lower(t."number"), ?) > 0))"));
  EXPECT_EQ(std::get<std::string>(unicode->values.back()), "école");
  auto long_text = build_list_where(
      parsed({{"list", "sales_orders"}, {"filters", {{"customer", {{"contains", std::string(1001, 'a')}}}}}}), {});
  EXPECT_NE(long_text->text.find("instr(tovra_lower("), std::string::npos);

  // Empty choice lists and bare texts add nothing.
  EXPECT_EQ(where_text({{"list", "sales_orders"}, {"filters", {{"status", {{"any", json::array()}}}}}}),
            R"(+t."company_id" = ? AND t."deleted_at" IS NULL)");
  EXPECT_EQ(where_text({{"list", "sales_orders"}, {"filters", {{"status", "open"}}}}),
            R"(+t."company_id" = ? AND t."deleted_at" IS NULL)");
}

TEST(BuildListWhere, DateAndTimeBounds) {
  const std::string base = R"(+t."company_id" = ? AND t."deleted_at" IS NULL AND )";
  auto midnight = build_list_where(
      parsed({{"list", "sales_orders"},
              {"filters", {{"at", {{"from", "2024-05-01T00:00"}, {"to", "2024-05-02T00:00"}}}}}}),
      {});
  EXPECT_EQ(midnight->text, base + R"((t."date" >= ? AND t."date" < ?))");
  EXPECT_EQ(midnight->values[1], SqlValue(std::string("2024-05-01")));
  EXPECT_EQ(midnight->values[2], SqlValue(std::string("2024-05-02")));

  auto morning = build_list_where(
      parsed({{"list", "sales_orders"}, {"filters", {{"at", {{"from", "2024-05-01T08:30"}}}}}}), {});
  EXPECT_TRUE(morning->text.starts_with(base + R"((t."date" >= ? AND t."date" || 'T' ||)")) << morning->text;
  EXPECT_EQ(morning->values.back(), SqlValue(std::string("2024-05-01T08:30")));

  auto wrap = build_list_where(
      parsed({{"list", "sales_orders"}, {"filters", {{"time", {{"from", 1320}, {"to", 120}}}}}}), {});
  EXPECT_NE(wrap->text.find(" >= ? OR IFNULL("), std::string::npos) << wrap->text;
  EXPECT_EQ(wrap->values.back(), SqlValue(std::int64_t{120}));
  auto truncated =
      build_list_where(parsed({{"list", "sales_orders"}, {"filters", {{"time", {{"from", 90.9}}}}}}), {});
  EXPECT_EQ(truncated->values.back(), SqlValue(std::int64_t{90}));
}

TEST(BuildListWhere, FacetLeavesOnlyItsOwnFilterOut) {
  WhereOptions options;
  options.left_out_filter = "status";
  auto where = build_list_where(parsed({{"list", "sales_orders"},
                                        {"filters", {{"status", {{"any", {"open"}}}}, {"rep", {{"any", {"ann"}}}}}}}),
                                options);
  EXPECT_EQ(where->values, (std::vector<SqlValue>{std::string("co1"), std::string("ann")}));
}

}  // namespace
}  // namespace tovra::store::list_query
