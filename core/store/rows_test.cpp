// The row layer: live row lists, the hooked row save and its refusals, and
// the script form of JSON values.
#include "core/store/rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

json product(const std::string& id, const std::string& company = "company-1") {
  return json{{"id", id},           {"company_id", company}, {"created_at", "2026-01-01T00:00:00.000Z"},
              {"updated_at", "2026-01-01T00:00:00.000Z"}, {"sku", "SKU-" + id}, {"name", "Product " + id}};
}

class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "rows.db").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "company-1"));
  }
  Store& store() { return *store_; }
  RowWrite write(std::string_view table, bool business = false) {
    auto bound = bind_schema_table(store(), table);
    EXPECT_TRUE(bound);
    return RowWrite{*bound, {}, {}, business};
  }
  std::vector<std::string> live_ids(std::string_view table) {
    auto rows = store_list_live_rows(*bind_schema_table(store(), table));
    EXPECT_TRUE(rows) << rows.error().text();
    std::vector<std::string> ids;
    for (const auto& row : *rows) ids.push_back(row["id"]);
    return ids;
  }
  std::int64_t count(const std::string& sql) { return *store().connection().query_int64(sql); }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(RowsTest, LiveRowsAreTheCompanysUndeletedRowsInInsertionOrder) {
  RowWrite products = write("products");
  for (const char* id : {"c", "a", "b", "d"}) ASSERT_TRUE(store_save_row(products, product(id)));
  // Another company's row, written directly: the row save refuses it.
  ASSERT_TRUE(store().connection().exec(
      "INSERT INTO products (id, company_id, created_at, updated_at, sku, name) "
      "VALUES ('x', 'company-2', '', '', 'X', 'X')"));
  ASSERT_TRUE(store_save_row(products, json{{"id", "d"}, {"deleted_at", "2026-01-02T00:00:00.000Z"}}));
  // An update keeps the row's place.
  ASSERT_TRUE(store_save_row(products, json{{"id", "c"}, {"name", "renamed"}}));
  EXPECT_EQ(live_ids("products"), (std::vector<std::string>{"c", "a", "b"}));

  auto rows = store_list_live_rows(*bind_schema_table(store(), "products"));
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0]["name"], "renamed");
  EXPECT_EQ((*rows)[0]["is_active"], true) << "boolean columns read back as booleans";
}

TEST_F(RowsTest, LiveRowsOfATableWithoutDeletionTime) {
  // pending_mutations has no deleted_at column: every row of the company is live.
  ASSERT_TRUE(store().connection().exec(
      "INSERT INTO pending_mutations (id, company_id, \"table\", operation, record_id, created_at) "
      "VALUES ('m1', 'company-1', 'products', 'insert', 'p1', '2026-01-01T00:00:00.000Z')"));
  EXPECT_EQ(live_ids("pending_mutations"), (std::vector<std::string>{"m1"}));
}

TEST_F(RowsTest, SellableProductsAreLiveActiveAndSoldAtTheTill) {
  RowWrite products = write("products");
  json inactive = product("inactive");
  inactive["is_active"] = false;
  json back_office = product("back-office");
  back_office["sell_at_pos"] = false;
  json deleted = product("deleted");
  deleted["deleted_at"] = "2026-01-02T00:00:00.000Z";
  for (const json& row : {product("sold"), inactive, back_office, deleted, product("also-sold")}) {
    ASSERT_TRUE(store_save_row(products, row));
  }
  auto rows = list_sellable_products(products.bound);
  ASSERT_TRUE(rows) << rows.error().text();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0]["id"], "sold");
  EXPECT_EQ((*rows)[1]["id"], "also-sold");
}

TEST_F(RowsTest, HooksAreCalledInOrderAndAFailureLeavesNothing) {
  std::vector<std::string> calls;
  RowWrite products = write("products");
  products.hooks.guard_write = [&](Store&, std::string_view table, const StoredRow&) -> StoreResult<void> {
    calls.push_back("guard " + std::string(table));
    return {};
  };
  products.hooks.capture_before_image = [&](Store& s, std::string_view, const std::string& id) -> StoreResult<void> {
    auto before = store_get_row(*bind_schema_table(s, "products"), id);
    calls.push_back("before " + id + (before && *before ? " stored" : " new"));
    return {};
  };
  products.hooks.after_write = [&](Store&, std::string_view, std::string_view operation, const std::string& id,
                                   const StoredRow&) -> StoreResult<void> {
    calls.push_back(std::string(operation) + " " + id);
    if (id == "refused-after") return refuse("after write refused");
    return {};
  };

  json first = product("p1");
  first["version"] = 1;
  ASSERT_TRUE(store_save_row(products, first));
  json second = product("p1");
  second["version"] = 2;
  ASSERT_TRUE(store_save_row(products, second));
  json gone = product("p1");
  gone["deleted_at"] = "2026-01-03T00:00:00.000Z";
  ASSERT_TRUE(store_save_row(products, gone));
  EXPECT_EQ(calls, (std::vector<std::string>{"guard products", "before p1 new", "insert p1", "guard products",
                                             "before p1 stored", "update p1", "guard products",
                                             "before p1 stored", "delete p1"}));

  // A failing after-write hook rolls the row back, and no change is published.
  ChangeReceiver watcher = store_add_change_watcher(store());
  auto refused = store_save_row(products, product("refused-after"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "after write refused");
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE id = 'refused-after'"), 0);
  TableSet published;
  EXPECT_EQ(watcher.try_receive(published), ChangeReceiver::Status::Timeout);

  // A refusing row check writes nothing and calls no hook.
  calls.clear();
  products.row_check = [](const StoredRow&) -> std::optional<std::string> { return "LAN_HUB_MANAGED: no"; };
  auto checked = store_save_row_checked(products, product("p2"));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().text(), "LAN_HUB_MANAGED: no");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE id = 'p2'"), 0);
}

TEST_F(RowsTest, RetiredIdentitiesAreRefused) {
  ASSERT_TRUE(store().connection().exec(
      "CREATE TABLE IF NOT EXISTS sync_retired_records(company_id TEXT NOT NULL, table_name TEXT NOT NULL, "
      "record_id TEXT NOT NULL, PRIMARY KEY(company_id, table_name, record_id));"
      "INSERT INTO sync_retired_records VALUES ('company-1', 'products', 'old');"));
  auto saved = store_save_row(write("products"), product("old"));
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(), "This record was deleted in the cloud. Recreate it with a new identity.");
  EXPECT_TRUE(store_save_row(write("products"), product("new")));
}

TEST_F(RowsTest, NewStockAdjustmentsOfTheAppNeedAReason) {
  auto movement = [](const std::string& id, const json& reason, const std::string& note) {
    json row{{"id", id},
             {"company_id", "company-1"},
             {"created_at", "t"},
             {"updated_at", "t"},
             {"number", "SM-" + id},
             {"date", "2026-01-01"},
             {"product_id", "p1"},
             {"product", "P"},
             {"type", "adjustment"},
             {"qty", 1},
             {"location_id", "l1"},
             {"location", "L"},
             {"unit_cost", 0},
             {"note", note}};
    if (!reason.is_null()) row["reason_code"] = reason;
    return row;
  };
  struct Case {
    const char* id;
    json reason;
    const char* note;
    const char* refusal;  // nullptr: saved
  } cases[] = {
      {"m1", "", "", "Pick a reason for this stock adjustment."},
      {"m2", json(), "", "Pick a reason for this stock adjustment."},
      {"m3", "  damaged ", "", nullptr},
      {"m4", "other", " ", "Say what happened in the note when the reason is Other."},
      {"m5", "other", "spilt", nullptr},
      {"m6", "Damaged", "", "That reason can't be picked for an adjustment."},
      {"m7", "count", "", nullptr},
  };
  for (const Case& c : cases) {
    json row = movement(c.id, c.reason, c.note);
    if (c.reason.is_null()) row["reason_code"] = nullptr;
    auto saved = store_save_row(write("stock_movements", true), row);
    if (c.refusal) {
      ASSERT_FALSE(saved) << c.id;
      EXPECT_EQ(saved.error().text(), c.refusal) << c.id;
    } else {
      EXPECT_TRUE(saved) << c.id << ": " << saved.error().text();
    }
  }
  // Without the business mark (writes that are not the app's own) and for a
  // movement already stored, the reason is not checked.
  EXPECT_TRUE(store_save_row(write("stock_movements", false), movement("m8", "", "")));
  EXPECT_TRUE(store_save_row(write("stock_movements", true), movement("m8", "", "")));
}

TEST(RowWriteOperation, FollowsDeletionTimeThenVersion) {
  struct Case {
    json row;
    std::string_view operation;
  } cases[] = {
      {json{{"id", "a"}, {"version", 1}}, "insert"},
      {json{{"id", "a"}, {"version", 1.0}}, "update"},
      {json{{"id", "a"}, {"version", 2}}, "update"},
      {json{{"id", "a"}}, "update"},
      {json{{"id", "a"}, {"version", 1}, {"deleted_at", "2026-01-01"}}, "delete"},
      {json{{"id", "a"}, {"version", 1}, {"deleted_at", "  "}}, "insert"},
      {json{{"id", "a"}, {"version", 3}, {"deleted_at", nullptr}}, "update"},
  };
  for (const Case& c : cases) EXPECT_EQ(row_write_operation(c.row), c.operation) << c.row.dump();
}

TEST(ScriptValueText, ConvertsAsAScriptEngineDoes) {
  struct Case {
    json value;
    std::string text;
  } cases[] = {
      {"text", "text"},
      {true, "true"},
      {false, "false"},
      {nullptr, "null"},
      {42, "42"},
      {-7, "-7"},
      {2.5, "2.5"},
      {100.0, "100"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345680000"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-10, "1.5e-10"},
      {json::array({1, "a", nullptr, json::array({2, 3}), true}), "1,a,,2,3,true"},
      {json::array(), ""},
      {json::object({{"a", 1}}), "[object Object]"},
  };
  for (const Case& c : cases) EXPECT_EQ(script_value_text(c.value), c.text) << c.value.dump();
}

}  // namespace
}  // namespace tovra::store
