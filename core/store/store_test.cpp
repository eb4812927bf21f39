#include "core/store/store.h"

#include <gtest/gtest.h>

#include "testing/paths.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/column_refresh.h"
#include "core/store/schema.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

std::string path_in(const tovra::testing::TempDir& dir, const char* name) { return (dir.path() / name).string(); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One column as the catalogue oracle gives it.
struct OracleColumn {
  std::string name, type;
  bool not_null = false;
  std::optional<std::string> default_value;
  bool boolean_check = false;
};

std::vector<std::pair<std::string, std::vector<OracleColumn>>> read_oracle() {
  const std::string dir = tovra::testing::data_dir();
  std::ifstream in(dir + "/business-tables.tsv");
  EXPECT_TRUE(in.is_open()) << dir << "/business-tables.tsv";
  std::vector<std::pair<std::string, std::vector<OracleColumn>>> tables;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    if (f.size() != 5) continue;
    if (tables.empty() || tables.back().first != f[0]) tables.push_back({f[0], {}});
    OracleColumn c;
    c.name = f[2];
    c.type = f[3];
    std::string constraint = f[4];
    const std::string check = ", boolean check";
    if (constraint.ends_with(check)) {
      c.boolean_check = true;
      constraint.resize(constraint.size() - check.size());
    }
    c.not_null = constraint.starts_with("NOT NULL");
    const auto at = constraint.find(" DEFAULT ");
    if (at != std::string::npos) c.default_value = constraint.substr(at + 9);
    tables.back().second.push_back(c);
  }
  return tables;
}

struct LiveColumn {
  std::string name, type;
  bool not_null;
  std::optional<std::string> default_value;
  bool primary_key;
};

std::vector<LiveColumn> live_columns(Connection& c, const std::string& table) {
  auto stmt =
      c.prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid");
  EXPECT_TRUE(stmt.has_value());
  stmt->bind(1, table);
  std::vector<LiveColumn> out;
  while (stmt->step().value_or(false)) {
    out.push_back({stmt->column_text(0), stmt->column_text(1), stmt->column_int64(2) != 0,
                   stmt->column_optional_text(3), stmt->column_int64(4) != 0});
  }
  return out;
}

bool object_exists(Connection& c, const char* type, const char* name) {
  return c.query_int64("SELECT COUNT(*) FROM sqlite_master WHERE type = ?1 AND name = ?2", {type, name})
             .value() == 1;
}

TEST(StoreOpen, MissingFileGetsTheFreshSchemaWithTheCatalogueColumns) {
  tovra::testing::TempDir dir;
  auto opened = store_open(path_in(dir, "w.sqlite"));
  ASSERT_TRUE(opened) << opened.error().text();
  Connection& c = *opened;
  EXPECT_EQ(c.user_version().value(), 46);

  const auto oracle = read_oracle();
  std::vector<std::string> oracle_tables, descriptor_tables;
  for (const auto& [table, expected] : oracle) oracle_tables.push_back(table);
  for (const TableDescriptor& table : business_tables()) descriptor_tables.emplace_back(table.name);
  ASSERT_EQ(descriptor_tables, oracle_tables);
  for (const auto& [table, expected] : oracle) {
    SCOPED_TRACE(table);
    const auto live = live_columns(c, table);
    ASSERT_EQ(live.size(), expected.size());
    const auto sql =
        c.query_value("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1", {table}).value();
    const std::string ddl =
        sql && std::holds_alternative<std::string>(*sql) ? std::get<std::string>(*sql) : "";
    for (std::size_t i = 0; i < live.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(live[i].name, expected[i].name);
      EXPECT_EQ(live[i].type, expected[i].type);
      EXPECT_EQ(live[i].not_null, expected[i].not_null);
      EXPECT_EQ(live[i].default_value, expected[i].default_value);
      EXPECT_EQ(live[i].primary_key, expected[i].name == "id");
      const std::string check = "CHECK (\"" + expected[i].name + "\" IN (0, 1))";
      EXPECT_EQ(ddl.find(check) != std::string::npos, expected[i].boolean_check);
    }
  }

  for (const char* table : {"online_order_inbox", "online_order_status_outbox", "online_shop_config",
                            "relay_state", "sync_column_refresh"}) {
    EXPECT_TRUE(object_exists(c, "table", table)) << table;
  }
  for (const char* index : {"stock_movements_by_product", "pending_mutations_by_company_sequence",
                            "pending_mutations_by_sequence"}) {
    EXPECT_TRUE(object_exists(c, "index", index)) << index;
  }
  EXPECT_EQ(c.query_int64("PRAGMA foreign_keys").value(), 1);
  // A fresh schema queues nothing for a column refresh.
  EXPECT_EQ(c.query_int64("SELECT COUNT(*) FROM sync_column_refresh").value(), 0);
}

TEST(StoreOpen, ReopeningAnUpToDateWorkspaceChangesNothing) {
  tovra::testing::TempDir dir;
  const auto path = path_in(dir, "w.sqlite");
  ASSERT_TRUE(store_open(path));
  auto schema = [&] {
    auto c = Connection::open(path).value();
    auto stmt = c.prepare("SELECT type || name || IFNULL(sql, '') FROM sqlite_master ORDER BY name").value();
    std::string all;
    while (stmt.step().value()) all += stmt.column_text(0) + "\n";
    return all;
  };
  const auto before = schema();
  auto again = store_open(path);
  ASSERT_TRUE(again) << again.error().text();
  again->close();
  EXPECT_EQ(schema(), before);
}

TEST(StoreOpen, NewerWorkspaceIsRefusedAndLeftByteForByteUnchanged) {
  tovra::testing::TempDir dir;
  const auto path = path_in(dir, "w.sqlite");
  {
    auto c = Connection::open(path).value();
    ASSERT_TRUE(c.exec(
        "CREATE TABLE products(id TEXT); INSERT INTO products VALUES('p1'); PRAGMA user_version = 47"));
  }
  const auto before = read_file(path);
  auto opened = store_open(path);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind(), StoreError::Kind::Sqlite);
  EXPECT_EQ(opened.error().sqlite().code, SQLITE_ERROR);
  EXPECT_EQ(opened.error().text(),
            "This workspace needs a newer Tovra version. Update the app before opening it.");
  EXPECT_EQ(read_file(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST(StoreOpen, CurrentWorkspaceMissingALateColumnGainsItAndQueuesOnlyThatTable) {
  tovra::testing::TempDir dir;
  const auto path = path_in(dir, "w.sqlite");
  {
    auto c = store_open(path).value();
    ASSERT_TRUE(c.exec("ALTER TABLE customers DROP COLUMN tin"));
  }
  auto c = store_open(path);
  ASSERT_TRUE(c) << c.error().text();
  EXPECT_TRUE(c->column_exists("customers", "tin").value());
  auto stmt = c->prepare("SELECT table_name FROM sync_column_refresh ORDER BY table_name").value();
  std::vector<std::string> queued;
  while (stmt.step().value()) queued.push_back(stmt.column_text(0));
  EXPECT_EQ(queued, std::vector<std::string>{"customers"});
}

TEST(StoreOpen, NotADatabaseFailsWithSqlitesMessage) {
  tovra::testing::TempDir dir;
  const auto path = path_in(dir, "w.sqlite");
  std::ofstream(path) << std::string(4096, 'x');
  auto opened = store_open(path);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().text(), "file is not a database");
}

TEST(InspectWorkspace, ReadsVersionAndTableCountWithoutCreatingOrMigrating) {
  tovra::testing::TempDir dir;
  const auto missing = path_in(dir, "missing.sqlite");
  EXPECT_FALSE(inspect_workspace(missing));
  EXPECT_FALSE(std::filesystem::exists(missing));

  const auto empty = path_in(dir, "empty.sqlite");
  { auto c = Connection::open(empty).value(); }
  EXPECT_EQ(inspect_workspace(empty).value(), (WorkspaceInspection{0, 0}));

  const auto fresh = path_in(dir, "fresh.sqlite");
  auto opened = open_workspace(fresh);
  ASSERT_TRUE(opened) << opened.error().text();
  auto c = Connection::open(fresh).value();
  const auto tables =
      c.query_int64("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
          .value();
  EXPECT_GT(tables, static_cast<std::int64_t>(business_tables().size()));
  EXPECT_EQ(*opened, (WorkspaceInspection{46, tables}));
  EXPECT_EQ(inspect_workspace(fresh).value(), *opened);
}

TEST(StoreNew, RegistersTheQueryFunctionsAndStartsEmpty) {
  auto store = store_open_in_memory("company-1");
  ASSERT_TRUE(store) << store.error().text();
  EXPECT_EQ(store->company_id(), "company-1");
  EXPECT_EQ(store->savepoint_depth(), 0u);
  EXPECT_EQ(store->trusted_apply_depth(), 0u);
  EXPECT_FALSE(store->authority_identity());
  EXPECT_EQ(store->connection().user_version().value(), 46);
  EXPECT_EQ(store->connection().query_int64("SELECT tovra_is_pos_sale('POS-1', '')").value(), 1);
  EXPECT_EQ(store->connection().query_int64("PRAGMA foreign_keys").value(), 1);
  {
    TrustedApplyScope outer(*store);
    TrustedApplyScope inner(*store);
    EXPECT_EQ(store->trusted_apply_depth(), 2u);
  }
  EXPECT_EQ(store->trusted_apply_depth(), 0u);
}

}  // namespace
}  // namespace tovra::store
