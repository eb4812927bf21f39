#include "core/store/schema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/store/store.h"

namespace tovra::store {
namespace {

TEST(SchemaDescriptor, RendersColumnsAndTablesExactly) {
  const auto* products = schema_table_by_name("products");
  ASSERT_NE(products, nullptr);
  EXPECT_EQ(render_column_definition(*products->column("track_inventory")),
            "\"track_inventory\" INTEGER NOT NULL DEFAULT 1 CHECK (\"track_inventory\" IN (0, 1))");
  EXPECT_EQ(
      render_table_ddl(*schema_table_by_name("pending_mutations")),
      "CREATE TABLE IF NOT EXISTS \"pending_mutations\" (\"id\" TEXT NOT NULL, \"company_id\" TEXT NOT NULL, "
      "\"table\" TEXT NOT NULL, \"operation\" TEXT NOT NULL, \"record_id\" TEXT NOT NULL, \"payload\" TEXT "
      "NULL, \"created_at\" TEXT NOT NULL, \"sequence\" INTEGER NULL, PRIMARY KEY (\"id\"));");
}

TEST(SchemaDescriptor, LooksUpNamesExactlyAndQuotesOnlyKnownNames) {
  for (const TableDescriptor& table : business_tables()) EXPECT_EQ(schema_table_by_name(table.name), &table);
  EXPECT_EQ(schema_table_by_name("Products"), nullptr);
  EXPECT_EQ(schema_table_by_name("products "), nullptr);
  EXPECT_EQ(quote_table("pending_mutations").value(), "\"pending_mutations\"");
  EXPECT_EQ(quote_column("pending_mutations", "table").value(), "\"table\"");
  EXPECT_EQ(quote_table("gadgets\"; DROP TABLE products; --").error().text(),
            "no table named gadgets\"; DROP TABLE products; -- in the workspace schema");
  EXPECT_EQ(quote_column("products", "colour").error().text(), "products has no column named colour");
}

TEST(SchemaDescriptor, FreshSchemaTwiceChangesNothing) {
  auto c = Connection::open(":memory:").value();
  ASSERT_TRUE(create_fresh_schema(c));
  auto count = [&] { return c.query_int64("SELECT COUNT(*) FROM sqlite_master").value(); };
  const auto objects = count();
  ASSERT_TRUE(create_fresh_schema(c));
  EXPECT_EQ(count(), objects);
  EXPECT_EQ(c.user_version().value(), 46);
}

TEST(JsonToSqlValue, ConvertsScalarsAndRefusesStructures) {
  struct Case {
    nlohmann::json value;
    SqlValue expected;
  } cases[] = {
      {nullptr, nullptr},
      {true, std::int64_t{1}},
      {false, std::int64_t{0}},
      {-5, std::int64_t{-5}},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {std::numeric_limits<std::uint64_t>::max(), 18446744073709551615.0},
      {2.5, 2.5},
      {"text", std::string("text")},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.value.dump());
    EXPECT_EQ(json_to_sql_value("products", "name", tc.value).value(), tc.expected);
  }
  auto refused = json_to_sql_value("products", "option_values", nlohmann::json{{"size", "L"}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), StoreError::Kind::UnsupportedValue);
  EXPECT_EQ(refused.error().text(),
            "products.option_values takes a scalar; encode JSON to text before saving it");
  EXPECT_FALSE(json_to_sql_value("products", "option_values", nlohmann::json::array()));
}

TEST(TableRowsForDescriptor, ReadsRowsThroughTheDescriptor) {
  auto store = store_open_in_memory("c1").value();
  auto& c = store.connection();
  ASSERT_TRUE(c.exec(
      "INSERT INTO products(id, company_id, created_at, updated_at, sku, name, track_inventory, on_hand, "
      "unit_price, deleted_at, description) VALUES ('p1', 'c1', 't', 't', 'S1', 'Tea', 0, 2.5, 9e999, "
      "'gone', "
      "CAST(x'41ff42' AS TEXT))"));

  auto row = table_rows_for_descriptor(c, "products", "p1");
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->has_value());
  const auto& r = **row;
  EXPECT_EQ(r.size(), schema_table_by_name("products")->columns.size());
  EXPECT_EQ(r["track_inventory"], false);
  EXPECT_EQ(r["is_active"], true);
  EXPECT_EQ(r["on_hand"], 2.5);
  EXPECT_EQ(r["version"], 1);
  EXPECT_TRUE(r["barcode"].is_null());
  EXPECT_TRUE(r["unit_price"].is_null());  // infinity reads as null
  EXPECT_EQ(r["deleted_at"], "gone");      // deleted rows come back too
  EXPECT_EQ(r["description"],
            "A\xEF\xBF\xBD"
            "B");

  EXPECT_FALSE(table_rows_for_descriptor(c, "products", "nope").value().has_value());
  EXPECT_FALSE(table_rows_for_descriptor(c, "gadgets", "p1").value().has_value());
}

}  // namespace
}  // namespace tovra::store
