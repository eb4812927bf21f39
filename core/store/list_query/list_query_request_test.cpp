#include <gtest/gtest.h>

#include "core/store/list_query/request.h"
#include "core/store/search_text.h"

namespace tovra::store::list_query {
namespace {

using nlohmann::json;

json so(json extra = json::object()) {
  json r = {{"list", "sales_orders"}};
  r.update(extra);
  return r;
}

TEST(ParseListRequest, RefusesEveryNameOutsideTheCatalogueAndEveryMalformedValue) {
  const std::vector<std::pair<json, std::string>> cases = {
      {json::array({1}), "the request names no list"},
      {json{{"list", 5}}, "the request names no list"},
      {json{{"list", "Sales_Orders"}}, "no list named Sales_Orders"},
      {json{{"list", "sales_orders\"; DROP TABLE sales_orders; --"}},
       "no list named sales_orders\"; DROP TABLE sales_orders; --"},
      {so({{"view", "open"}}), "sales_orders has no view open"},
      {so({{"view", 3}}), "view must be text"},
      {json{{"list", "order_payments"}, {"filters", {{"amount", {{"min", 1}}}}}}, "order_payments has no filter amount"},
      {so({{"filters", {{"t.\"id\") OR (1", {{"any", {"x"}}}}}}}), "sales_orders has no filter t.\"id\") OR (1"},
      {so({{"filters", {{"status", {{"any", json::array({"open", 1})}}}}}}), "status must be a list of text"},
      {so({{"filters", {{"customer", {{"contains", 4}}}}}}), "customer must be text"},
      {so({{"filters", {{"amount", {{"min", "5"}}}}}}), "amount must be a number"},
      {so({{"filters", {{"at", {{"to", "2024-05-02"}}}}}}), "at must be YYYY-MM-DDTHH:MM, not 2024-05-02"},
      {so({{"filters", {{"at", {{"from", 5}}}}}}), "at must be text"},
      {so({{"filters", {{"time", {{"from", "1"}}}}}}), "time must be a number"},
      {so({{"sort", {{"direction", "asc"}}}}), "sort.field must be text"},
      {so({{"sort", {{"field", "t.rowid; --"}}}}), "sales_orders has no sort t.rowid; --"},
      {so({{"sort", {{"field", "at"}, {"direction", "up"}}}}), "no sort direction up"},
      {so({{"group_by", "week"}}), "sales_orders has no grouping week"},
      {so({{"group_by", true}}), "group_by must be text"},
      {so({{"page", {{"size", 1001}}}}), "a page holds at most 1000 rows"},
      {so({{"page", {{"after", "abc"}}}}), "page.after must be a cursor"},
      {so({{"page", {{"before", 5}}}}), "page.before must be a cursor"},
      {so({{"ids", {"a", 2}}}), "ids must be a list of text"},
      {so({{"collapsed", "x"}}), "collapsed must be a list of text"},
      {so({{"want", {{"facets", {"customer"}}}}}), "customer is not a choice; it has no facets"},
      {so({{"want", {{"facets", {"nope"}}}}}), "sales_orders has no filter nope"},
      {so({{"want", {{"facets", "status"}}}}), "want.facets must be a list of text"},
      {so({{"want", {{"distinct", {"status"}}}}}), "sales_orders lists no options for status"},
      {so({{"want", {{"distinct", {1}}}}}), "want.distinct must be a list of text"},
  };
  for (const auto& [request, message] : cases) {
    auto q = parse_list_request(request, "co1");
    ASSERT_FALSE(q.has_value()) << request.dump();
    EXPECT_EQ(q.error(), message) << request.dump();
  }
}

TEST(ParseListRequest, SearchAndContainsTextsKeepTheSearchBounds) {
  const std::string longest(kSearchTextMaxCharacters, 'a');
  const std::string too_long = longest + "a";
  std::string too_many_words;
  for (std::size_t i = 0; i <= kSearchTextMaxWords; ++i) too_many_words += "w ";
  struct Case {
    json request;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {so({{"search", longest}}), std::nullopt},
      {so({{"search", too_long}}), search_text_refusal(too_long, "The search text").value()},
      {so({{"search", too_many_words}}), search_text_refusal(too_many_words, "The search text").value()},
      {so({{"filters", {{"customer", {{"contains", longest}}}}}}), std::nullopt},
      {so({{"filters", {{"customer", {{"contains", too_long}}}}}}),
       search_text_refusal(too_long, "The text to find in customer").value()},
      {so({{"filters", {{"customer", {{"contains", too_many_words}}}}}}),
       search_text_refusal(too_many_words, "The text to find in customer").value()},
  };
  for (const Case& c : cases) {
    auto q = parse_list_request(c.request, "co1");
    if (!c.refusal) {
      EXPECT_TRUE(q.has_value()) << q.error();
      continue;
    }
    ASSERT_FALSE(q.has_value());
    EXPECT_EQ(q.error(), *c.refusal);
  }
}

TEST(ParseListRequest, DefaultsAndLenientValues) {
  auto q = parse_list_request(so({{"view", nullptr},
                                  {"page", {{"size", -5}, {"offset", 1.5}}},
                                  {"utc_offset_minutes", 1.5},
                                  {"search", "  ÉCOLE "},
                                  {"sort", {{"field", "at"}}},
                                  {"params", "ignored"},
                                  {"filters", {{"time", {{"from", 90.9}}}, {"amount", nullptr}}}}),
                              "co1");
  ASSERT_TRUE(q.has_value()) << q.error();
  EXPECT_EQ(q->view, nullptr);
  EXPECT_EQ(q->page.size, 25u);
  EXPECT_EQ(q->page.offset, 0u);
  EXPECT_EQ(q->context.offset_modifier, "+0 minutes");
  EXPECT_EQ(q->search, "école");
  EXPECT_EQ(q->direction, SortDirection::Ascending);
  EXPECT_TRUE(q->params.is_object() && q->params.empty());
  ASSERT_EQ(q->filters.size(), 2u);  // byte order of field names
  EXPECT_EQ(q->filters[0].field->name, "amount");
  EXPECT_EQ(std::get<TimeOfDayFilter>(q->filters[1].value).from, 90);
  EXPECT_TRUE(q->want.rows && q->want.total && !q->want.totals);

  auto big = parse_list_request(so({{"page", {{"size", 1000}}}, {"utc_offset_minutes", -60}, {"want", json::object()}}),
                                "co1");
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->page.size, 1000u);
  EXPECT_EQ(big->context.offset_modifier, "-60 minutes");
  EXPECT_FALSE(big->want.rows || big->want.total || big->want.totals || big->want.view_counts || big->want.groups);

  // A facet asked twice stays twice; the minute check looks at shape only.
  auto twice = parse_list_request(
      so({{"want", {{"facets", {"status", "status"}}}}, {"filters", {{"at", {{"from", "2024-13-45T99:99"}}}}}}), "co1");
  ASSERT_TRUE(twice.has_value()) << twice.error();
  EXPECT_EQ(twice->want.facets.size(), 2u);
  EXPECT_TRUE(twice->has_active_date_range());
}

}  // namespace
}  // namespace tovra::store::list_query
