#include "core/domain/documents/stored_fields.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class StoredFields : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  void order(const std::string& id, const std::string& status, std::int64_t version = 7) {
    ASSERT_TRUE(store_->connection().execute(
        "INSERT INTO "
        "sales_orders(id,company_id,created_at,updated_at,number,date,customer_id,customer,status,version,"
        "remarks) VALUES(?1,'co-1','2026-01-01','2026-01-01','SO-1','2026-01-01','c-1','Asha',?2,?3,'stored "
        "note')",
        {id, status, version}));
  }
  json apply(const char* table, json row) {
    auto result = stored_fields_from_json(*store_, table, row);
    EXPECT_TRUE(result) << result.error().text();
    return row;
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(StoredFields, RowsWithoutAStoredRecordOnlyLoseTheMarker) {
  const json plain = {{"id", "so-1"}, {"status", "complete"}, {"version", 1}};
  EXPECT_EQ(apply("sales_orders", plain), plain);
  json marked = plain;
  marked["__from_stored"] = {{"fields", {"remarks"}}};
  EXPECT_EQ(apply("sales_orders", marked), plain);
  json numeric_id = {{"id", 5}, {"__from_stored", json::object()}};
  EXPECT_EQ(apply("sales_orders", numeric_id), json({{"id", 5}}));
}

TEST_F(StoredFields, SalesOrderStatusMayOnlyReopenCancelOrReturnToDraft) {
  struct Case {
    const char* stored;
    json marker;
    json sent;
    const char* expected;
  } cases[] = {
      {"open", json::object(), "complete", "open"},
      {"complete", json::object(), "cancelled", "cancelled"},
      {"complete", json::object(), "open", "open"},
      {"complete", json::object(), nullptr, "complete"},
      {"open", {{"status", {{"open", "draft"}}}}, "complete", "draft"},
      {"open", {{"status", {{"open", "invoiced"}}}}, "cancelled", "open"},
      {"open", {{"status", {{"complete", "draft"}}}}, "cancelled", "open"},
      {"open", {{"status", "draft"}}, "cancelled", "cancelled"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "so-" + std::to_string(++n);
    order(id, c.stored);
    json row = {{"id", id}, {"__from_stored", c.marker}};
    if (!c.sent.is_null()) row["status"] = c.sent;
    EXPECT_EQ(apply("sales_orders", row)["status"], c.expected) << c.stored << " " << c.marker.dump();
  }
}

TEST_F(StoredFields, FieldsAndVersionFollowTheStoredRow) {
  order("so-1", "open", 7);
  json row = {{"id", "so-1"},
              {"remarks", "edited"},
              {"terms", "Net 30"},
              {"version", 2},
              {"__from_stored", {{"fields", {"remarks", "no_such_column", 4, "customer"}}}}};
  const json out = apply("sales_orders", row);
  EXPECT_EQ(out["remarks"], "stored note");
  EXPECT_EQ(out["customer"], "Asha");
  EXPECT_EQ(out["terms"], "Net 30");
  EXPECT_FALSE(out.contains("no_such_column"));
  EXPECT_EQ(out["version"], 8);
  EXPECT_EQ(out["status"], "open");
  EXPECT_FALSE(out.contains("__from_stored"));
}

TEST_F(StoredFields, OtherTablesTakeTheCandidateStatus) {
  ASSERT_TRUE(store_->connection().execute(
      "INSERT INTO "
      "purchase_orders(id,company_id,created_at,updated_at,number,date,expected_date,supplier_id,supplier,"
      "remarks,subtotal,tax,freight,total,paid,status) "
      "VALUES('po-1','co-1','d','d','PO-1','d','d','s','S','',0,0,0,0,"
      "0,'ordered')"));
  EXPECT_EQ(apply("purchase_orders",
                  {{"id", "po-1"}, {"status", "received"}, {"__from_stored", json::object()}})["status"],
            "received");
}

TEST_F(StoredFields, AnUnknownTableFailsAfterTheMarkerIsRemoved) {
  json row = {{"id", "x"}, {"__from_stored", json::object()}};
  auto result = stored_fields_from_json(*store_, "gadgets", row);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "no table named gadgets in the workspace schema");
  EXPECT_FALSE(row.contains("__from_stored"));
}

}  // namespace
}  // namespace tovra::store
