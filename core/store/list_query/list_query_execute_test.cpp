#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/store/list_query/list_fixture.h"
#include "core/store/list_query/summaries.h"

namespace tovra::store::list_query::test {
namespace {

// Seven live orders of company co1, plus one deleted order and one of another
// company that no request may ever show. o1 and o2 share date and creation
// time, so only the id orders them.
class SalesOrders : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    add(Order{.id = "o1", .number = "SO-1", .created_at = "2024-05-01T09:00:00Z", .rep = "Ann", .rep_id = "u1",
              .paid = 100});
    add(Order{.id = "o2", .number = "SO-2", .created_at = "2024-05-01T09:00:00Z", .customer = "Beta", .rep = "Bob",
              .rep_id = "u2", .total = 50, .paid = 50});
    add(Order{.id = "o3", .number = "SO-3", .date = "2024-05-02", .created_at = "2024-05-02T22:30:00Z",
              .status = "fulfilled", .rep = "Ann", .rep_id = "u1", .total = 5, .paid = 5});
    add(Order{.id = "o4", .number = "SO-4", .date = "2024-05-02", .created_at = "2024-05-02T01:00:00Z",
              .customer = "Cafe", .status = "complete", .paid = 40});
    add(Order{.id = "o5", .number = "POS-5", .date = "2024-05-03", .created_at = "2024-05-03T12:00:00Z",
              .customer = "École", .total = 80, .paid = 80});
    add(Order{.id = "o6", .number = "SO-6", .date = "2024-05-03", .created_at = "2024-05-03T08:00:00Z",
              .status = "cancelled", .total = 30});
    add(Order{.id = "o7", .number = "SO-7", .date = "2024-05-04", .created_at = "2024-05-04T10:00:00Z",
              .customer = "Beta", .status = "draft", .total = 20});
    add(Order{.id = "o8", .number = "SO-8", .deleted_at = "2024-05-05T00:00:00Z"});
    add(Order{.id = "o9", .number = "SO-9", .company = "co2"});
    add(Payment{.id = "p1", .order_id = "o1", .amount = 100});
    add(Payment{.id = "p2", .order_id = "o1", .amount = -40});
    add(Payment{.id = "p3", .order_id = "o4", .amount = -1, .lifecycle = "voided"});  // a voided refund counts for nothing
  }

  json so(json extra = json::object()) {
    json r = {{"list", "sales_orders"}};
    r.update(extra);
    return query(r);
  }
};

const std::vector<std::string> kAtDescending = {"o7", "o5", "o6", "o3", "o4", "o2", "o1"};

TEST_F(SalesOrders, FiltersViewsAndSearchSelectTheRightRows) {
  using Ids = std::vector<std::string>;
  const std::vector<std::pair<std::string, Ids>> cases = {
      {R"({})", {"o1", "o2", "o3", "o4", "o5", "o6", "o7"}},
      {R"({"filters": {"status": {"any": ["fulfilled"]}}})", {"o3", "o4"}},
      {R"({"filters": {"payment": {"any": ["part", "partRefunded"]}}})", {"o1", "o4"}},
      {R"({"filters": {"payment": {"any": ["none"]}, "rep": {"any": []}}})", {"o6"}},
      {R"({"filters": {"rep": {"any": ["Ann"]}}})", {"o1", "o3"}},
      {R"({"filters": {"channel": {"any": ["till"]}}})", {"o5"}},
      {R"({"filters": {"customer": {"contains": " ACM "}}})", {"o1", "o3", "o6"}},
      {R"({"filters": {"amount": {"min": 5, "max": 5}}})", {"o3"}},
      {R"({"filters": {"at": {"from": "2024-05-02T00:00", "to": "2024-05-03T00:00"}}})", {"o3", "o4"}},
      {R"({"filters": {"at": {"from": "2024-05-02T08:00", "to": "2024-05-03T10:00"}}})", {"o3", "o6"}},
      {R"({"filters": {"time": {"from": 1320, "to": 120}}})", {"o3", "o4"}},
      {R"({"filters": {"time": {"from": 1320, "to": 120}}, "utc_offset_minutes": 180})", {"o3"}},
      {R"({"search": "pos-"})", {"o5"}},
      {R"({"search": "  ÉCOLE "})", {"o5"}},
      {R"({"search": "%"})", {}},
      {R"({"view": "unfulfilled"})", {"o1", "o2", "o5"}},
      {R"({"view": "unpaid"})", {"o4"}},
      {R"({"view": "mine", "params": {"me": "u1"}})", {"o1", "o3"}},
      {R"({"view": "mine"})", {}},
      {R"({"view": "backorders", "params": {"backorders": "[\"o2\",\"o7\",\"o9\"]"}})", {"o2", "o7"}},
      {R"({"view": "backorders"})", {}},
      {R"({"view": "mine", "params": {"me": "u1' OR 1=1 --"}})", {}},
  };
  for (const auto& [extra, expected] : cases) {
    json result = so(json::parse(extra));
    EXPECT_EQ(ids(result), expected) << extra;
    EXPECT_EQ(result.value("total", -1), static_cast<int>(expected.size())) << extra;
  }
}

TEST_F(SalesOrders, KeysetPagesForwardAndBackWithoutLossOrRepeat) {
  const json sort = {{"field", "at"}, {"direction", "desc"}};
  std::vector<json> pages;
  json page = so({{"sort", sort}, {"page", {{"size", 3}}}});
  EXPECT_EQ(page["paged_by"], "keyset");
  std::vector<std::string> seen;
  while (!page["rows"].empty()) {
    pages.push_back(page);
    for (const auto& id : ids(page)) seen.push_back(id);
    page = so({{"sort", sort}, {"page", {{"size", 3}, {"after", page["last_cursor"]}}}});
  }
  EXPECT_EQ(seen, kAtDescending);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(page["first_cursor"].is_null() && page["last_cursor"].is_null());
  EXPECT_EQ(pages[0]["first_cursor"], json({"2024-05-04", "2024-05-04T10:00:00Z", "o7"}));

  // Back from each page: the page before it, in display order, with cursors
  // of the first and last row shown.
  for (std::size_t i = pages.size() - 1; i > 0; --i) {
    json back = so({{"sort", sort}, {"page", {{"size", 3}, {"before", pages[i]["first_cursor"]}}}});
    EXPECT_EQ(ids(back), ids(pages[i - 1]));
    EXPECT_EQ(back["first_cursor"], pages[i - 1]["first_cursor"]);
    EXPECT_EQ(back["last_cursor"], pages[i - 1]["last_cursor"]);
  }

  // Unsorted: rowid order, one-value cursors; the offset applies only
  // without a cursor.
  json first = so({{"page", {{"size", 2}, {"offset", 1}}}});
  EXPECT_EQ(ids(first), (std::vector<std::string>{"o2", "o3"}));
  EXPECT_EQ(first["last_cursor"].size(), 1u);
  json next = so({{"page", {{"size", 2}, {"offset", 1}, {"after", first["last_cursor"]}}}});
  EXPECT_EQ(ids(next), (std::vector<std::string>{"o4", "o5"}));

  // Text sorts order by the lower-cased text, then the text, then the id.
  json by_customer = so({{"sort", {{"field", "customer"}}}, {"page", {{"size", 4}}}});
  EXPECT_EQ(ids(by_customer), (std::vector<std::string>{"o1", "o3", "o6", "o2"}));
  json rest = so({{"sort", {{"field", "customer"}}}, {"page", {{"size", 4}, {"after", by_customer["last_cursor"]}}}});
  EXPECT_EQ(ids(rest), (std::vector<std::string>{"o7", "o4", "o5"}));

  EXPECT_EQ(error_of({{"list", "sales_orders"}, {"sort", sort}, {"page", {{"after", {"2024-05-04", "o7"}}}}}),
            "the cursor does not match the sort");
  EXPECT_EQ(error_of({{"list", "sales_orders"}, {"sort", sort}, {"page", {{"after", {"a", json::array(), "o7"}}}}}),
            "a cursor holds plain values");
}

TEST_F(SalesOrders, ComputedSortKeysPageLikeAnyOther) {
  // "total" nets refunds: o1 counts 60.
  std::vector<std::string> seen;
  json page = so({{"sort", {{"field", "total"}}}, {"page", {{"size", 2}}}});
  while (!page["rows"].empty()) {
    for (const auto& id : ids(page)) seen.push_back(id);
    page = so({{"sort", {{"field", "total"}}}, {"page", {{"size", 2}, {"after", page["last_cursor"]}}}});
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"o3", "o7", "o6", "o2", "o1", "o5", "o4"}));
}

TEST_F(SalesOrders, GroupedPagesCollapseGroupsAndCountSlots) {
  const json request = {{"sort", {{"field", "at"}, {"direction", "desc"}}},
                        {"group_by", "customer"},
                        {"collapsed", {"Acme"}},
                        {"want", {{"rows", true}, {"total", true}, {"groups", true}}}};
  json page = so(request);
  EXPECT_EQ(page["paged_by"], "offset");
  EXPECT_EQ(ids(page), (std::vector<std::string>{"o7", "o2", "o5", "o6", "o4"}));
  EXPECT_EQ(page["stubs"], json({false, false, false, true, false}));
  EXPECT_EQ(page["keys"], json({"Beta", "Beta", "École", "Acme", "Cafe"}));
  EXPECT_EQ(page["total"], 7);
  EXPECT_EQ(page["slots"], 5);
  ASSERT_EQ(page["groups"].size(), 4u);
  EXPECT_EQ(page["groups"][2]["key"], "Acme");
  EXPECT_EQ(page["groups"][2]["count"], 3);
  EXPECT_EQ(page["groups"][2]["subtotals"]["total"], 95.0);  // 60 + 5 + 30

  json second = so({{"sort", {{"field", "at"}, {"direction", "desc"}}},
                    {"group_by", "customer"},
                    {"page", {{"size", 3}, {"offset", 3}}}});
  EXPECT_EQ(ids(second), (std::vector<std::string>{"o6", "o3", "o1"}));

  // A grouping that follows the sort pages by keyset; no grouping, no groups.
  EXPECT_EQ(so({{"sort", {{"field", "at"}}}, {"group_by", "day"}})["paged_by"], "keyset");
  EXPECT_EQ(so({{"want", {{"rows", true}, {"groups", true}}}})["groups"], json::array());
}

TEST_F(SalesOrders, TotalsDeductRefundsWithOrWithoutTheJoin) {
  const json expected = {{"balance", 60.0}, {"paid", 235.0}, {"total", 345.0}};
  json plain = so({{"want", {{"totals", true}}}});
  EXPECT_EQ(plain["totals"], expected);
  EXPECT_EQ(plain["total"], 7);
  json joined = so({{"want", {{"totals", true}}},
                    {"filters", {{"payment", {{"any", {"none", "refunded", "partRefunded", "paid", "part", "unpaid"}}}}}}});
  EXPECT_EQ(joined["totals"], expected);

  json facts = so({{"ids", {"o1", "o3", "o8", "o9"}}});
  EXPECT_EQ(facts.size(), 4u);  // token, generation, rows, facts
  ASSERT_EQ(facts["rows"].size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    if (facts["rows"][i]["id"] != "o1") continue;
    EXPECT_EQ(facts["facts"][i], json({{"balance", 0.0}, {"channel", "office"}, {"payment", "partRefunded"},
                                       {"refunded", 40.0}}));
  }
  EXPECT_EQ(so({{"ids", json::array()}})["rows"], json::array());

  // Facts read the same through the join (a filter needs it) as through the
  // per-row lookup (nothing needs it), on keyset and on grouped pages.
  const json o1_facts = {{"balance", 0.0}, {"channel", "office"}, {"payment", "partRefunded"}, {"refunded", 40.0}};
  const json o4_facts = {{"balance", 60.0}, {"channel", "office"}, {"payment", "part"}, {"refunded", 0}};
  int checked = 0;
  for (const json& extra : {json{{"filters", {{"payment", {{"any", {"part", "partRefunded"}}}}}}},
                            json{{"filters", {{"status", {{"any", {"open", "fulfilled"}}}}}}},
                            json{{"group_by", "customer"}, {"filters", {{"status", {{"any", {"open", "fulfilled"}}}}}}}}) {
    json page = so(extra);
    for (std::size_t i = 0; i < page["rows"].size(); ++i) {
      const json& id = page["rows"][i]["id"];
      if (id == "o1" || id == "o4") {
        EXPECT_EQ(page["facts"][i], id == "o1" ? o1_facts : o4_facts) << extra.dump();
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 6);
}

TEST_F(SalesOrders, FacetsDistinctValuesAndViewCounts) {
  json facets = so({{"want", {{"facets", {"status", "rep"}}}}, {"filters", {{"status", {{"any", {"open"}}}}}}});
  EXPECT_EQ(facets["facets"]["status"], json({{"cancelled", 1}, {"draft", 1}, {"fulfilled", 2}, {"open", 3}}));
  EXPECT_EQ(facets["facets"]["rep"], json({{"", 1}, {"Ann", 1}, {"Bob", 1}}));
  json narrowed = so({{"want", {{"facets", {"status"}}}}, {"filters", {{"rep", {{"any", {"Ann"}}}}}}});
  EXPECT_EQ(narrowed["facets"]["status"], json({{"fulfilled", 1}, {"open", 1}}));

  const auto before = distinct_recomputations();
  const json want_distinct = {{"want", {{"distinct", {"rep"}}}}, {"view", "unpaid"}};
  EXPECT_EQ(so(want_distinct)["distinct"]["rep"], json({"Ann", "Bob"}));
  so(want_distinct);
  EXPECT_EQ(distinct_recomputations(), before + 1);
  add(Order{.id = "o10", .rep = "Cy"});
  publish("sales_orders");
  EXPECT_EQ(so(want_distinct)["distinct"]["rep"], json({"Ann", "Bob", "Cy"}));
  EXPECT_EQ(distinct_recomputations(), before + 2);

  const auto counted = view_count_recomputations();
  const json want_views = {{"want", {{"view_counts", true}}}, {"params", {{"me", "u1"}}}, {"search", "zzz"}};
  json views = so(want_views);
  EXPECT_EQ(views["all"], 8);
  EXPECT_EQ(views["view_counts"],
            json({{"backorders", 0}, {"mine", 2}, {"uninvoiced", 3}, {"unfulfilled", 4}, {"unpaid", 2}}));
  so(want_views);
  EXPECT_EQ(view_count_recomputations(), counted + 1);
  publish("customer_payments");
  so(want_views);
  EXPECT_EQ(view_count_recomputations(), counted + 2);
}

TEST_F(SalesOrders, NeighboursAndPositions) {
  const json sort = {{"field", "at"}, {"direction", "desc"}};
  json simple = so({{"sort", sort}, {"neighbours_of", "o3"}});
  EXPECT_EQ(simple, json({{"count", 7}, {"generation", 0}, {"next", "o4"}, {"position", 4}, {"previous", "o6"},
                          {"token", nullptr}}));
  json first = so({{"sort", sort}, {"neighbours_of", "o7"}, {"token", 9}});
  EXPECT_EQ(first["previous"], nullptr);
  EXPECT_EQ(first["position"], 1);
  EXPECT_EQ(first["token"], 9);
  EXPECT_EQ(so({{"sort", sort}, {"neighbours_of", "o1"}})["next"], nullptr);

  // With a search the numbered statement answers.
  json searched = so({{"sort", sort}, {"search", "acme"}, {"neighbours_of", "o3"}});
  EXPECT_EQ(searched["previous"], "o6");
  EXPECT_EQ(searched["next"], "o1");
  EXPECT_EQ(searched["position"], 2);
  EXPECT_EQ(searched["count"], 3);

  json hidden = so({{"view", "unpaid"}, {"neighbours_of", "o1"}});
  EXPECT_TRUE(hidden["previous"].is_null() && hidden["next"].is_null() && hidden["position"].is_null() &&
              hidden["count"].is_null());
  EXPECT_EQ(error_of({{"list", "sales_orders"}, {"neighbours_of", 5}}), "neighbours_of must be an id");
}

TEST_F(SalesOrders, WantShapesTheAnswer) {
  json nothing = so({{"want", json::object()}, {"token", "t-1"}});
  EXPECT_EQ(nothing, json({{"generation", 0}, {"token", "t-1"}}));
  publish("customer_payments");
  publish("products");
  EXPECT_EQ(so({{"want", json::object()}})["generation"], 1);
}

TEST_F(ListFixture, AnEmptyListAnswersZeroesAndNullCursors) {
  json result = query({{"list", "order_payments"},
                       {"view", "of_documents"},
                       {"params", {{"documents", "[]"}}},
                       {"want", {{"rows", true}, {"total", true}, {"view_counts", true}}}});
  EXPECT_EQ(result["total"], 0);
  EXPECT_EQ(result["slots"], 0);
  EXPECT_EQ(result["all"], 0);
  EXPECT_TRUE(result["first_cursor"].is_null() && result["last_cursor"].is_null());
  EXPECT_EQ(result["rows"], json::array());
  EXPECT_EQ(result["facts"], json::array());
}

// Payments of a document are those that name it or allocate to it by its
// whole id: a document id must not match inside a longer one, and an empty
// id matches nothing.
TEST_F(ListFixture, PaymentsOfDocumentsMatchWholeIds) {
  add(Payment{.id = "pa", .order_id = "SO-1"});
  add(Payment{.id = "pb", .allocations = R"([{"applied":5,"documentId":"SO-10"}])"});
  add(Payment{.id = "pc", .allocations = R"([{"applied":5,"documentId":"SO-1"}])"});
  add(Payment{.id = "pd", .invoice_id = "INV-1"});
  add(Payment{.id = "pe", .allocations = "not json SO-1"});
  add(Payment{.id = "pf", .order_id = ""});
  add(Payment{.id = "pg", .allocations = R"(["SO-1", 3, {"documentId":""}])"});
  const std::vector<std::pair<json, std::vector<std::string>>> cases = {
      {json{"SO-1"}, {"pa", "pc"}},
      {json{"SO-10"}, {"pb"}},
      {json{"INV-1", "SO-10"}, {"pb", "pd"}},
      {json{""}, {}},
      {json{"SO"}, {}},
  };
  for (const auto& [documents, expected] : cases) {
    json result = query({{"list", "order_payments"},
                         {"view", "of_documents"},
                         {"params", {{"documents", documents.dump()}}}});
    EXPECT_EQ(ids(result), expected) << documents.dump();
  }
  // Without the param the view has nothing to read: SQLite refuses the text.
  EXPECT_FALSE(error_of({{"list", "order_payments"}, {"view", "of_documents"}}).empty());
}

// Rows whose sort value is NULL keep their place: paging forward or back, in
// either direction, shows every row exactly once.
TEST_F(ListFixture, NullSortValuesAreNeitherLostNorRepeated) {
  ListDefinition by_order;
  by_order.name = "payments_by_order";
  by_order.base_table = "customer_payments";
  by_order.watched_tables = {"customer_payments"};
  by_order.sorts = {{"order", {R"(t."sales_order_id")"}}};
  by_order.id_expression = R"(t."id")";
  by_order.rowid_expression = "t.rowid";
  by_order.search_expression = R"(t."number")";
  by_order.groupings = {{"order", R"(t."sales_order_id")", std::nullopt}};
  const std::vector<ListDefinition> catalogue = {by_order};

  const std::vector<std::optional<std::string>> orders = {std::nullopt, "b", std::nullopt, "a", "b",
                                                          std::nullopt, "a", std::nullopt};
  for (std::size_t i = 0; i < orders.size(); ++i) add(Payment{.id = "p" + std::to_string(i), .order_id = orders[i]});

  for (const char* direction : {"asc", "desc"}) {
    auto run = [&](json page) {
      json r = {{"list", "payments_by_order"}, {"sort", {{"field", "order"}, {"direction", direction}}},
                {"page", std::move(page)}};
      auto result = run_list_query(store(), r, catalogue);
      EXPECT_TRUE(result.has_value()) << (result ? "" : result.error());
      return result.value_or(json{{"rows", json::array()}});
    };
    const std::vector<std::string> all = ids(run({{"size", 100}}));
    ASSERT_EQ(all.size(), orders.size()) << direction;

    std::vector<std::string> forward;
    std::vector<json> pages;
    for (json page = run({{"size", 3}}); !page["rows"].empty();
         page = run({{"size", 3}, {"after", page["last_cursor"]}})) {
      pages.push_back(page);
      for (const auto& id : ids(page)) forward.push_back(id);
    }
    EXPECT_EQ(forward, all) << direction;

    std::vector<std::string> backward;
    for (json page = pages.back(); !page["rows"].empty();
         page = run({{"size", 3}, {"before", page["first_cursor"]}})) {
      auto page_ids = ids(page);
      backward.insert(backward.begin(), page_ids.begin(), page_ids.end());
    }
    EXPECT_EQ(backward, all) << direction;

    // Grouped by a value that can be NULL: the rows without one form a group
    // of their own instead of dropping out of the page.
    json grouped = run({{"size", 100}});
    auto r = run_list_query(store(),
                            {{"list", "payments_by_order"},
                             {"sort", {{"field", "order"}, {"direction", direction}}},
                             {"group_by", "order"},
                             {"collapsed", {"a"}},
                             {"want", {{"rows", true}, {"total", true}}}},
                            catalogue);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ((*r)["paged_by"], "offset");
    EXPECT_EQ(ids(*r).size(), orders.size() - 1) << direction;  // group "a" shows one of its two rows
    EXPECT_EQ((*r)["slots"], static_cast<int>(orders.size()) - 1);
  }
}

}  // namespace
}  // namespace tovra::store::list_query::test
