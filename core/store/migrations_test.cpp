#include "core/store/migrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "core/store/schema.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

bool runs_at(const MigrationStep& step, int version) { return version >= step.from && version <= step.to; }

// Builds the database an older release left at `version`, from the migration
// table itself: a table that a create step would make is missing, and so is
// every column that an add or ensure step would add.
void build_old_workspace(const std::string& path, int version) {
  std::set<std::string_view> missing_tables;
  std::set<std::pair<std::string_view, std::string_view>> missing_columns;
  for (const auto& step : migration_steps()) {
    if (!runs_at(step, version)) continue;
    if (step.kind == MigrationStep::Kind::CreateTable) missing_tables.insert(step.table);
    if (step.kind == MigrationStep::Kind::AddColumn || step.kind == MigrationStep::Kind::EnsureColumn) {
      missing_columns.insert({step.table, step.column});
    }
  }
  auto c = Connection::open(path).value();
  ASSERT_TRUE(c.exec("BEGIN"));
  for (const auto& table : business_tables()) {
    if (missing_tables.contains(table.name)) continue;
    std::string ddl = "CREATE TABLE \"" + std::string(table.name) + "\" (";
    for (const auto& column : table.columns) {
      if (missing_columns.contains({table.name, column.name})) continue;
      ddl += render_column_definition(column) + ", ";
    }
    ddl += "PRIMARY KEY (\"id\"))";
    ASSERT_TRUE(c.exec(ddl)) << ddl;
  }
  ASSERT_TRUE(c.set_user_version(version));
  ASSERT_TRUE(c.exec("COMMIT"));
}

using ColumnShape = std::tuple<std::string, std::string, bool, std::string>;  // name, type, not null, default

std::map<std::string, std::set<ColumnShape>> business_columns(Connection& c) {
  std::map<std::string, std::set<ColumnShape>> out;
  for (const auto& table : business_tables()) {
    auto stmt =
        c.prepare("SELECT name, type, \"notnull\", IFNULL(dflt_value, '-') FROM pragma_table_info(?1)")
            .value();
    stmt.bind(1, table.name);
    auto& shape = out[std::string(table.name)];
    while (stmt.step().value()) {
      shape.insert(
          {stmt.column_text(0), stmt.column_text(1), stmt.column_int64(2) != 0, stmt.column_text(3)});
    }
  }
  return out;
}

std::string schema_and_data(const std::string& path) {
  auto c = Connection::open(path).value();
  std::string all = "version " + std::to_string(c.user_version().value()) + "\n";
  auto stmt = c.prepare("SELECT type, name, IFNULL(sql, '') FROM sqlite_master ORDER BY type, name").value();
  while (stmt.step().value())
    all += stmt.column_text(0) + " " + stmt.column_text(1) + " " + stmt.column_text(2) + "\n";
  auto rows = c.prepare("SELECT id, sku, name FROM products ORDER BY id").value();
  while (rows.step().value())
    all += rows.column_text(0) + "|" + rows.column_text(1) + "|" + rows.column_text(2) + "\n";
  return all;
}

TEST(Migrations, EveryOlderVersionEndsWithTheFreshColumns) {
  tovra::testing::TempDir dir;
  const auto fresh_path = (dir.path() / "fresh.sqlite").string();
  auto fresh = store_open(fresh_path);
  ASSERT_TRUE(fresh) << fresh.error().text();
  const auto expected = business_columns(*fresh);

  for (int version = 1; version <= 45; ++version) {
    SCOPED_TRACE(version);
    const auto path = (dir.path() / ("v" + std::to_string(version) + ".sqlite")).string();
    build_old_workspace(path, version);
    auto migrated = store_open(path);
    ASSERT_TRUE(migrated) << migrated.error().text();
    EXPECT_EQ(migrated->user_version().value(), 46);
    EXPECT_EQ(business_columns(*migrated), expected);
    // The forced column refresh of the common tail.
    auto queued = migrated->prepare("SELECT table_name FROM sync_column_refresh ORDER BY table_name").value();
    std::vector<std::string> names;
    while (queued.step().value()) names.push_back(queued.column_text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"customers", "stock_movements", "suppliers"}));
  }
}

TEST(Migrations, QueuedMutationsAreNumberedAfterTheLargestSequence) {
  tovra::testing::TempDir dir;
  const auto path = (dir.path() / "w.sqlite").string();
  build_old_workspace(path, 42);
  {
    auto c = Connection::open(path).value();
    ASSERT_TRUE(c.exec("ALTER TABLE pending_mutations ADD COLUMN \"sequence\" INTEGER NULL"));
    ASSERT_TRUE(
        c.exec("INSERT INTO pending_mutations(id, company_id, \"table\", operation, record_id, created_at, "
               "\"sequence\") VALUES"
               "('a', 'c', 'products', 'insert', 'p1', 't0', 5),"
               "('b', 'c', 'products', 'insert', 'p2', 't2', NULL),"
               "('d', 'c', 'products', 'insert', 'p3', 't1', NULL)"));
  }
  // ensure sees the column and leaves it; the numbering fills the gaps.
  ASSERT_TRUE(store_open(path));
  auto c = Connection::open(path).value();
  auto stmt = c.prepare("SELECT id, \"sequence\" FROM pending_mutations ORDER BY id").value();
  std::map<std::string, std::int64_t> seq;
  while (stmt.step().value()) seq[stmt.column_text(0)] = stmt.column_int64(1);
  EXPECT_EQ(seq, (std::map<std::string, std::int64_t>{{"a", 5}, {"b", 7}, {"d", 6}}));
}

TEST(Migrations, LineSourceLocationsComeFromTheOrdersCurrentSnapshot) {
  tovra::testing::TempDir dir;
  const auto path = (dir.path() / "w.sqlite").string();
  build_old_workspace(path, 44);
  {
    auto c = Connection::open(path).value();
    ASSERT_TRUE(
        c.exec("ALTER TABLE sales_order_lines ADD COLUMN source_location_id TEXT NULL;"
               "CREATE TABLE sync_document_nodes(company_id TEXT, table_name TEXT, record_id TEXT, "
               "operation_id TEXT,"
               " parent_id TEXT, snapshot TEXT, accepted INTEGER, active INTEGER);"
               "INSERT INTO sync_document_nodes VALUES"
               "('c', 'sales_orders', 'so1', 'op1', NULL, '{\"lines\":[]}', 1, 1),"
               "('c', 'sales_orders', 'so1', 'op2', 'op1', "
               "'{\"lines\":[{\"id\":\"l1\",\"sourceLocationId\":\"loc-a\"},"
               "{\"id\":\"l2\",\"sourceLocationId\":\"loc-b\"},{\"id\":\"l3\",\"sourceLocationId\":\"  "
               "\"}]}', 1, 1)"));
    for (const char* line : {"l1", "l2", "l3"}) {
      ASSERT_TRUE(c.execute(
          "INSERT INTO sales_order_lines(id, company_id, created_at, updated_at, sales_order_id, line_number,"
          " product_id, sku, description, quantity, unit_price, line_total, source_location_id)"
          " VALUES (?1, 'c', 't', 't', 'so1', 1, 'p', 's', 'd', 1, 1, 1, ?2)",
          {line, std::string(line) == "l2" ? SqlValue(std::string("kept")) : SqlValue(nullptr)}));
    }
  }
  auto opened = store_open(path);
  ASSERT_TRUE(opened) << opened.error().text();
  auto stmt = opened->prepare("SELECT id, IFNULL(source_location_id, '-') FROM sales_order_lines ORDER BY id")
                  .value();
  std::map<std::string, std::string> locations;
  while (stmt.step().value()) locations[stmt.column_text(0)] = stmt.column_text(1);
  EXPECT_EQ(locations, (std::map<std::string, std::string>{{"l1", "loc-a"}, {"l2", "kept"}, {"l3", "-"}}));
}

// Stop points: a failure early in the steps (an add that meets an existing
// column), and one in the common tail (the refresh queue lacks its key
// column, so queueing fails). Either way the old version and content stay.
TEST(Migrations, AFailureLeavesTheOldVersionAndContentIntact) {
  struct StopPoint {
    const char* name;
    int version;
    const char* sabotage;
    const char* error;
  } stops[] = {
      {"duplicate added column", 16, "ALTER TABLE stock_movements ADD COLUMN sublocation_id TEXT NULL",
       "duplicate column name: sublocation_id"},
      {"common tail", 30, "CREATE TABLE sync_column_refresh(x TEXT)",
       "table sync_column_refresh has no column named table_name"},
  };
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.name);
    tovra::testing::TempDir dir;
    const auto path = (dir.path() / "w.sqlite").string();
    build_old_workspace(path, stop.version);
    {
      auto c = Connection::open(path).value();
      ASSERT_TRUE(
          c.exec("INSERT INTO products(id, company_id, created_at, updated_at, sku, name)"
                 " VALUES ('p1', 'c', 't', 't', 'SKU-1', 'Tea')"));
      ASSERT_TRUE(c.exec(stop.sabotage));
    }
    const auto before = schema_and_data(path);
    auto opened = store_open(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text(), stop.error);
    EXPECT_EQ(schema_and_data(path), before);
    // The next open tries again from the same version.
    auto again = store_open(path);
    EXPECT_FALSE(again);
    EXPECT_EQ(schema_and_data(path), before);
  }
}

TEST(Migrations, DescriptorMisuseIsAProgrammingFault) {
  auto c = Connection::open(":memory:").value();
  EXPECT_THROW((void)create_descriptor_table(c, "gadgets"), std::logic_error);
  EXPECT_THROW((void)add_descriptor_column(c, "products", "colour"), std::logic_error);
  try {
    (void)add_descriptor_column(c, "products", "sku");
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "products.sku is NOT NULL with no default; SQLite cannot add it");
  }
}

}  // namespace
}  // namespace tovra::store
