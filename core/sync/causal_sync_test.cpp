#include "core/sync/causal_sync.h"

#include <gtest/gtest.h>

#include <map>

#include "core/store/schema.h"
#include "core/store/sync_rows.h"
#include "core/store/sync_state_testing.h"
#include "core/sync/causal_history.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

TEST(CausalSync, ManifestNamesTheCausalTablesExactly) {
  for (const char* table : {"products", "customers", "suppliers"}) EXPECT_TRUE(is_causal_sync_table(table)) << table;
  for (const char* table : {"Products", "stock_movements", ""}) EXPECT_FALSE(is_causal_sync_table(table)) << table;

  const json& manifest = causal_field_manifest();
  std::vector<std::string> tables;
  for (const auto& [table, fields] : manifest.items()) tables.push_back(table);
  EXPECT_EQ(tables, (std::vector<std::string>{"customers", "products", "suppliers"}));
  EXPECT_EQ(manifest["customers"]["contact"],
            (json{{"columns", {"contactName", "phone", "email", "billingAddress"}}, {"type", "contact"}}));
  EXPECT_EQ(manifest["suppliers"]["contact"]["columns"], (json{"contact", "phone", "email", "address"}));
  EXPECT_EQ(manifest["products"]["unitPrice"]["type"], "nonnegativeNumber");
}

// The manifest names each field's columns in camelCase. Each is a column of
// its table in the schema descriptor, of the kind the field's type holds, so a
// renamed or retyped column cannot leave the manifest behind.
TEST(CausalSync, ManifestColumnsAreDescriptorColumnsOfTheirFieldType) {
  const std::map<std::string, std::string_view> sql_type_of = {
      {"nonemptyString", "TEXT"},    {"string", "TEXT"},    {"contact", "TEXT"}, {"status", "TEXT"},
      {"nonnegativeNumber", "REAL"}, {"boolean", "INTEGER"}};
  for (const auto& [table_name, fields] : causal_field_manifest().items()) {
    const TableDescriptor* table = schema_table_by_name(table_name);
    ASSERT_NE(table, nullptr) << table_name;
    for (const auto& [field, spec] : fields.items()) {
      SCOPED_TRACE(table_name + "." + field);
      const std::string type = spec.at("type");
      const auto expected = sql_type_of.find(type);
      ASSERT_NE(expected, sql_type_of.end()) << type;
      ASSERT_FALSE(spec.at("columns").empty());
      for (const json& name : spec.at("columns")) {
        const ColumnDescriptor* column = table->column(snake_case_key(name.get<std::string>()));
        ASSERT_NE(column, nullptr) << name;
        EXPECT_EQ(column->sql_type, expected->second) << name;
        EXPECT_EQ(column->is_boolean(), type == "boolean") << name;
      }
    }
  }
}

TEST(CausalSync, FlagsAreFalseUntilWrittenAndThenFollowTheWriter) {
  TestStore store;
  EXPECT_FALSE(sync_causal_enabled(*store).value());
  EXPECT_FALSE(store.table_exists("sync_causal_capability"));  // a read never creates

  ASSERT_TRUE(set_causal_adoption(*store, true));
  EXPECT_TRUE(sync_causal_adoption_enabled(*store).value());
  EXPECT_FALSE(sync_causal_enabled(*store).value());
  ASSERT_TRUE(set_causal_capability(*store, true));
  EXPECT_TRUE(sync_causal_enabled(*store).value());
  ASSERT_TRUE(set_causal_adoption(*store, false));
  EXPECT_FALSE(sync_causal_adoption_enabled(*store).value());
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_causal_adoption"), 1);
}

TEST(CausalSync, SnapshotOfAnUnknownVersionWritesNothing) {
  for (const json& version : {json(3), json("1"), json(1.5), json(1.0), json(nullptr)}) {
    SCOPED_TRACE(version.dump());
    TestStore store;
    auto applied = apply_hub_causal_snapshot(*store, {{"version", version}, {"enabled", true}, {"records", json::array()}});
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().kind(), StoreError::Kind::Replication);
    EXPECT_EQ(applied.error().text(), "Unsupported hub causal snapshot");
    EXPECT_FALSE(store.table_exists("sync_causal_capability"));
    EXPECT_FALSE(store.table_exists("sync_causal_adoption"));
  }
}

TEST(CausalSync, SnapshotStoresFlagsBeforeItChecksTheRecords) {
  TestStore store;
  auto applied = apply_hub_causal_snapshot(*store, {{"version", 2}, {"enabled", true}, {"adoptionEnabled", true}});
  ASSERT_FALSE(applied);
  EXPECT_EQ(applied.error().text(), "Missing causal snapshot records");
  EXPECT_TRUE(sync_causal_enabled(*store).value());
  EXPECT_TRUE(sync_causal_adoption_enabled(*store).value());

  // Anything but true counts as false.
  ASSERT_TRUE(apply_hub_causal_snapshot(*store, {{"version", 1}, {"enabled", 1}, {"records", json::array()}}));
  EXPECT_FALSE(sync_causal_enabled(*store).value());
  EXPECT_FALSE(sync_causal_adoption_enabled(*store).value());
}

TEST(CausalSync, SnapshotRecordsEveryNodeWithItsDefaults) {
  TestStore store;
  const json snapshot = {
      {"version", 1},
      {"enabled", true},
      {"records",
       {{{"recordId", "p1"},
         {"events",
          {{{"field", "name"}, {"id", "op1"}, {"parents", json::array()}, {"value", "Soap"}, {"status", "accepted"}},
           {{"field", "name"},
            {"id", "op2"},
            {"actor", "till-7"},
            {"parents", {"op1"}},
            {"value", "Soap bar"},
            {"commandId", "cmd-2"},
            {"status", "pending"}}}}},
        {{"tableName", "customers"},
         {"recordId", "c1"},
         {"events", {{{"field", "status"}, {"id", "op3"}, {"actor", 5}, {"parents", json::array()}}}}}}}};
  ASSERT_TRUE(apply_hub_causal_snapshot(*store, snapshot));
  EXPECT_EQ(store.text("SELECT group_concat(table_name||'/'||record_id||'/'||field_name||'/'||operation_id||'/'||"
                       "parents||'/'||value||'/'||actor||'/'||command_id||'/'||accepted||'/'||custody_hub, ' | ') "
                       "FROM (SELECT * FROM sync_causal_nodes ORDER BY operation_id)"),
            "products/p1/name/op1/[]/\"Soap\"/hub//1/hub | "
            "products/p1/name/op2/[\"op1\"]/\"Soap bar\"/till-7/cmd-2/0/hub | "
            "customers/c1/status/op3/[]/null/hub//0/hub");
  store.db().exec("UPDATE sync_causal_nodes SET error='refused' WHERE operation_id='op3'").value();
  EXPECT_EQ(causal_nodes_summary(*store).value(), "causal:3:1:1");

  // The hub accepting a node it sent before marks the stored one accepted.
  json accepted = snapshot;
  accepted["records"][0]["events"][1]["status"] = "accepted";
  ASSERT_TRUE(apply_hub_causal_snapshot(*store, accepted));
  EXPECT_EQ(causal_nodes_summary(*store).value(), "causal:3:2:1");
}

TEST(CausalSync, SnapshotRefusals) {
  const json valid_event = {{"field", "name"}, {"id", "op1"}, {"parents", json::array()}};
  auto with_event = [&](const char* key, json value) {
    json event = valid_event;
    if (value.is_discarded()) {
      event.erase(key);
    } else {
      event[key] = value;
    }
    return json{{"version", 1}, {"records", {{{"recordId", "p1"}, {"events", {event}}}}}};
  };
  const json discarded(json::value_t::discarded);
  struct Case {
    json snapshot;
    std::string text;
  };
  const Case cases[] = {
      {{{"version", 1}, {"records", {{{"events", json::array()}}}}}, "Missing causal snapshot record"},
      {{{"version", 1}, {"records", {{{"recordId", 7}, {"events", json::array()}}}}}, "Missing causal snapshot record"},
      {{{"version", 1}, {"records", {{{"recordId", "p1"}}}}}, "Missing causal snapshot events"},
      {with_event("field", discarded), "Missing causal snapshot field"},
      {with_event("id", 12), "Missing causal snapshot ID"},
      {with_event("parents", nullptr), "[json.exception.type_error.302] type must be array, but is null"},
      {with_event("parents", discarded), "[json.exception.type_error.302] type must be array, but is null"},
      {with_event("parents", {"a", 1}), "[json.exception.type_error.302] type must be string, but is number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot.dump());
    TestStore store;
    auto applied = apply_hub_causal_snapshot(*store, c.snapshot);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().kind(), StoreError::Kind::Replication);
    EXPECT_EQ(applied.error().text(), c.text);
  }
}

TEST(CausalSync, OlderNodeLayoutMovesOnceKeepingEveryNode) {
  TestStore store;
  store.db()
      .exec("CREATE TABLE sync_causal_nodes(company_id TEXT NOT NULL,record_id TEXT NOT NULL,field_name TEXT NOT NULL,"
            "operation_id TEXT NOT NULL,parents TEXT NOT NULL,value TEXT NOT NULL,actor TEXT NOT NULL,"
            "command_id TEXT NOT NULL,accepted INTEGER NOT NULL,custody_hub TEXT,error TEXT,"
            "PRIMARY KEY(company_id,record_id,field_name,operation_id));"
            "INSERT INTO sync_causal_nodes VALUES('co-1','p1','name','op1','[]','\"A\"','local','c1',1,NULL,NULL);"
            "INSERT INTO sync_causal_nodes VALUES('co-1','p2','brand','op2','[]','\"B\"','local','c2',0,'hub','no');")
      .value();
  ASSERT_TRUE(ensure_sync_causal_nodes_table(*store));
  EXPECT_EQ(store->savepoint_depth(), 0u);
  EXPECT_FALSE(store.table_exists("sync_causal_nodes_v1"));
  EXPECT_EQ(store.text("SELECT group_concat(table_name||':'||record_id||':'||IFNULL(error,'-'),',') FROM "
                       "(SELECT * FROM sync_causal_nodes ORDER BY record_id)"),
            "products:p1:-,products:p2:no");
  EXPECT_EQ(causal_nodes_summary(*store).value(), "causal:2:1:1");
}

TEST(CausalSync, RecordingANodeTwiceNeedsTheSameContent) {
  TestStore store;
  CausalNode node{"op1", "till-1", {"op0"}, json{{"amount", 1.5}}};
  ASSERT_TRUE(record_causal_node(*store, "products", "p1", "unitPrice", node, "cmd-1", false, "local"));
  store.db().exec("UPDATE sync_causal_nodes SET error='pending review'").value();
  EXPECT_EQ(store.text("SELECT IFNULL(custody_hub,'none') FROM sync_causal_nodes"), "none");

  // A pending repeat changes nothing; an accepted one accepts and clears the error.
  ASSERT_TRUE(record_causal_node(*store, "products", "p1", "unitPrice", node, "cmd-1", false, "hub"));
  EXPECT_EQ(store.text("SELECT accepted||'/'||IFNULL(error,'-') FROM sync_causal_nodes"), "0/pending review");
  node.actor = "hub-1";
  ASSERT_TRUE(record_causal_node(*store, "products", "p1", "unitPrice", node, std::nullopt, true, "hub"));
  EXPECT_EQ(store.text("SELECT accepted||'/'||IFNULL(error,'-')||'/'||actor FROM sync_causal_nodes"), "1/-/hub-1");

  for (CausalNode changed : {CausalNode{"op1", "x", {"op0"}, json{{"amount", 2}}},
                             CausalNode{"op1", "x", {}, json{{"amount", 1.5}}}}) {
    auto refused = record_causal_node(*store, "products", "p1", "unitPrice", changed, "cmd-1", true, "hub");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "causal operation identity reused with different content");
  }
  // The same operation id on another field is another node.
  EXPECT_TRUE(record_causal_node(*store, "products", "p1", "name", node, "cmd-1", false, "local"));
}

}  // namespace
}  // namespace tovra::store
