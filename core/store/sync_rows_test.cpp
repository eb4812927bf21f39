#include "core/store/sync_rows.h"

#include <gtest/gtest.h>

#include "core/store/row_operations.h"
#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

TEST(SyncRows, JsonRowBecomesAStoredRowOfItsTable) {
  TestStore store;
  auto row = stored_row_from_json(*store, "sales_quotes",
                                  json{{"id", "q-1"},
                                       {"customerId", "c-1"},
                                       {"companyId", "co-9"},
                                       {"company_id", "co-9"},
                                       {"remarks", nullptr},
                                       {"tax", nullptr},
                                       {"validUntil", nullptr},
                                       {"legacyReviewId", "rev-1"},
                                       {"lines", json::array()}});
  ASSERT_TRUE(row) << row.error().text();
  EXPECT_EQ(*row, (json{{"id", "q-1"},
                        {"company_id", "co-1"},
                        {"customer_id", "c-1"},
                        {"remarks", ""},
                        {"tax", 0},
                        {"valid_until", nullptr},
                        {"created_at", "1970-01-01T00:00:00Z"},
                        {"updated_at", "1970-01-01T00:00:00Z"},
                        {"number", ""},
                        {"date", ""},
                        {"customer", ""},
                        {"subtotal", 0},
                        {"freight", 0},
                        {"total", 0}}));

  auto not_a_row = stored_row_from_json(*store, "sales_quotes", json::array());
  ASSERT_FALSE(not_a_row);
  EXPECT_EQ(not_a_row.error().text(), "Missing conversion row");
  auto unknown = stored_row_from_json(*store, "gadgets", json::object());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().text(), "no table named gadgets in the workspace schema");
}

TEST(SyncRows, CheckedSaveInsertsThenUpdatesOnlyTheCarriedColumns) {
  TestStore store;
  const BoundTable quotes = bind_schema_table(*store, "sales_quotes").value();
  const json full = stored_row_from_json(*store, "sales_quotes", json{{"id", "q-1"}, {"remarks", "first"}}).value();
  ASSERT_TRUE(store_save_row_checked(quotes, full));
  ASSERT_TRUE(store_save_row_checked(quotes, json{{"id", "q-1"}, {"company_id", "co-1"}, {"status", "accepted"}}));
  const auto stored = store_get_row(quotes, "q-1").value();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ((*stored)["status"], "accepted");
  EXPECT_EQ((*stored)["remarks"], "first");
  EXPECT_EQ(store_get_row(quotes, "q-9").value(), std::nullopt);
  EXPECT_EQ(store_table_change_count(*store, "sales_quotes"), 2u);

  struct Case {
    json row;
    std::string text;
  };
  const Case refusals[] = {
      {json{{"id", "q-2"}, {"gadget", 1}}, "sales_quotes has no column named gadget"},
      {json{{"id", "q-2"}, {"remarks", json::array()}},
       "sales_quotes.remarks takes a scalar; encode JSON to text before saving it"},
      {json{{"id", "q-2"}, {"company_id", "co-2"}}, "Row belongs to another business."},
      {json{{"remarks", "x"}}, "A sales_quotes row needs a text id."},
  };
  for (const Case& c : refusals) {
    auto saved = store_save_row_checked(quotes, c.row);
    ASSERT_FALSE(saved) << c.row.dump();
    EXPECT_EQ(saved.error().text(), c.text);
  }
  EXPECT_FALSE(bind_schema_table(*store, "Sales_quotes"));
}

TEST(SyncRows, SnakeCaseKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"unitPrice", "unit_price"}, {"isActive", "is_active"},         {"Name", "_name"},
      {"", ""},                    {"plain_key", "plain_key"},        {"sku2Code", "sku2_code"},
      {"ÄpfelPreis", "Äpfel_preis"}, {"aBC", "a_b_c"},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(snake_case_key(key), expected) << key;
}

}  // namespace
}  // namespace tovra::store
