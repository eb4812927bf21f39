#include "core/store/lookup_indexes.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

std::int64_t indexes_named(Connection& connection, std::string_view name) {
  return *connection.query_int64("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?1",
                                 {std::string(name)});
}

TEST(LookupIndexes, EveryIndexIsPresentAfterOpen) {
  tovra::testing::TempDir dir;
  auto connection = store_open((dir.path() / "w.sqlite").string());
  ASSERT_TRUE(connection) << connection.error().text();
  ASSERT_FALSE(lookup_indexes().empty());
  for (const LookupIndex& index : lookup_indexes()) {
    EXPECT_EQ(indexes_named(*connection, index.name), 1) << index.name;
  }
  const auto sql =
      connection->query_value("SELECT sql FROM sqlite_master WHERE name='sales_orders_awaiting_payment'");
  EXPECT_EQ(std::get<std::string>(**sql),
            R"(CREATE INDEX "sales_orders_awaiting_payment" ON "sales_orders" ("company_id", "date" DESC) )"
            R"(WHERE "deleted_at" IS NULL AND "paid" < "total")");
}

TEST(LookupIndexes, TablesThatDoNotExistYetAreSkipped) {
  tovra::testing::TempDir dir;
  auto connection = store_open((dir.path() / "w.sqlite").string());
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->exec("DROP TABLE restaurant_order_lines"));
  for (const LookupIndex& index : lookup_indexes()) {
    if (index.table != "restaurant_order_lines") {
      ASSERT_TRUE(connection->exec("DROP INDEX \"" + std::string(index.name) + "\""));
    }
  }
  ASSERT_TRUE(ensure_lookup_indexes(*connection));
  for (const LookupIndex& index : lookup_indexes()) {
    EXPECT_EQ(indexes_named(*connection, index.name), index.table == "restaurant_order_lines" ? 0 : 1)
        << index.name;
  }
}

TEST(LookupIndexes, StatementsQuoteEveryName) {
  EXPECT_EQ(lookup_index_sql(lookup_indexes().front()),
            R"(CREATE INDEX IF NOT EXISTS "sales_order_lines_by_order" ON "sales_order_lines" )"
            R"(("company_id", "sales_order_id"))");
}

}  // namespace
}  // namespace tovra::store
