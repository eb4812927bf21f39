#include "core/domain/documents/document_nodes.h"

#include <gtest/gtest.h>

#include "core/domain/documents/document_history.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

struct Row {
  std::optional<std::string> parent;
  std::string snapshot;
  std::string command;
  std::int64_t accepted;
  std::int64_t active;
  std::string actor;
  std::optional<std::string> custody;
  std::optional<std::string> error;
  bool operator==(const Row&) const = default;
};

class DocumentNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  static DocumentNode node(const std::string& op, std::optional<std::string> parent, json snapshot,
                           bool accepted, bool active = true) {
    return DocumentNode{op, std::move(parent), std::move(snapshot), accepted, active};
  }
  std::string record(const DocumentNode& n, const std::string& command, const std::string& actor = "dev-1",
                     const std::string& table = "sales_orders") {
    auto result = record_document_node(*store_, table, "so-1", n, command, actor, std::nullopt);
    return result ? "ok" : result.error().text();
  }
  std::vector<Row> rows() {
    std::vector<Row> out;
    auto s = store_->connection().prepare(
        "SELECT parent_id,snapshot,command_id,accepted,active,actor,custody_hub,error FROM "
        "sync_document_nodes "
        "ORDER BY table_name,record_id,operation_id");
    while (*s->step()) {
      out.push_back({s->column_optional_text(0), s->column_text(1), s->column_text(2), s->column_int64(3),
                     s->column_int64(4), s->column_text(5), s->column_optional_text(6),
                     s->column_optional_text(7)});
    }
    return out;
  }
  std::int64_t count(const char* sql) { return *store_->connection().query_int64(sql); }
  static json history(json events) {
    return {
        {"version", 1}, {"manifest", document_manifest()}, {"enabled", true}, {"events", std::move(events)}};
  }
  static json pending_event(json changes = json::object()) {
    json e = {{"companyId", "co-1"},
              {"tableName", "sales_orders"},
              {"recordId", "so-1"},
              {"operationId", "op-1"},
              {"mutationId", "m-1"},
              {"actorDeviceId", "till-1"},
              {"snapshot", {{"header", {{"total", 10}}}}}};
    e.update(changes);
    return e;
  }
  std::string apply(const json& h) {
    auto result = apply_hub_document_history(*store_, h);
    return result ? "ok" : result.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(DocumentNodes, APendingRepeatChangesNothing) {
  ASSERT_EQ(record(node("op-1", std::nullopt, {{"total", 10}, {"lines", {1, 2}}}, false), "m-1"), "ok");
  ASSERT_EQ(record(node("op-1", std::nullopt, {{"lines", {1.0, 2}}, {"total", 10.0}}, false, false), "m-2",
                   "dev-2"),
            "ok");
  EXPECT_EQ(rows(), (std::vector<Row>{{std::nullopt, R"({"lines":[1,2],"total":10})", "m-1", 0, 1, "dev-1",
                                       std::nullopt, std::nullopt}}));
}

TEST_F(DocumentNodes, AcceptanceOverAPendingNode) {
  ASSERT_EQ(record(node("op-1", "op-0", {{"total", 10}}, false), "m-1"), "ok");
  ASSERT_TRUE(store_->connection().exec("UPDATE sync_document_nodes SET error='refused', custody_hub='hub'"));
  ASSERT_EQ(record(node("op-1", "op-0", {{"total", 10}}, true), "m-9", "cloud"), "ok");
  EXPECT_EQ(rows(),
            (std::vector<Row>{{"op-0", R"({"total":10})", "m-9", 1, 1, "cloud", "hub", std::nullopt}}));
  // Re-accepting under the same command may change the actor; another command is refused.
  ASSERT_EQ(record(node("op-1", "op-0", {{"total", 10}}, true), "m-9", "dev-3"), "ok");
  EXPECT_EQ(rows()[0].actor, "dev-3");
  EXPECT_EQ(record(node("op-1", "op-0", {{"total", 10}}, true), "m-10"),
            "Accepted document command attribution changed");
}

TEST_F(DocumentNodes, IdentityReuseAndTheBaselinePromotion) {
  ASSERT_EQ(record(node("op-1", "op-0", {{"total", 10}}, false), "m-1"), "ok");
  ASSERT_EQ(record(node("baseline:document", std::nullopt, {{"total", 1}}, false), "m-b"), "ok");
  struct Case {
    const char* what;
    DocumentNode node;
    const char* text;
  } cases[] = {
      {"pending, other snapshot", node("op-1", "op-0", {{"total", 11}}, false),
       "Document operation identity reused"},
      {"accepted, other parent", node("op-1", "op-x", {{"total", 10}}, true),
       "Document operation identity reused"},
      {"root against a parent", node("op-1", std::nullopt, {{"total", 10}}, true),
       "Document operation identity reused"},
      {"pending baseline rebased while pending", node("baseline:document", "p", {{"total", 2}}, false),
       "Document operation identity reused"},
  };
  for (const Case& c : cases) EXPECT_EQ(record(c.node, "m-1"), c.text) << c.what;

  ASSERT_EQ(record(node("baseline:document", "op-r", {{"total", 2}}, true), "m-c", "cloud"), "ok");
  auto after = rows();
  EXPECT_EQ(after[0], (Row{"op-r", R"({"total":2})", "m-c", 1, 1, "cloud", std::nullopt, std::nullopt}));
  // Once accepted, the baseline is not re-based again but may take a new command.
  EXPECT_EQ(record(node("baseline:document", "op-s", {{"total", 3}}, true), "m-d"),
            "Document operation identity reused");
  EXPECT_EQ(record(node("baseline:document", "op-r", {{"total", 2}}, true), "m-d"), "ok");
  EXPECT_EQ(rows()[0].command, "m-d");
}

TEST_F(DocumentNodes, OnlyDocumentTablesHaveNodes) {
  EXPECT_EQ(record(node("op-1", std::nullopt, nullptr, false), "m-1", "dev-1", "customers"),
            "Document scope mismatch");
  for (const char* table : {"sales_quotes", "sales_orders", "purchase_orders"}) {
    EXPECT_EQ(record(node("op-1", std::nullopt, nullptr, false), "m-1", "dev-1", table), "ok") << table;
  }
  auto heads = load_document_heads(*store_, "purchase_orders", "so-1");
  ASSERT_EQ(heads->size(), 1u);
  EXPECT_TRUE((*heads)[0].snapshot.is_null());
}

TEST_F(DocumentNodes, CapabilityAndProjectionBlock) {
  EXPECT_FALSE(*document_sync_enabled(*store_));
  EXPECT_FALSE(*document_projection_blocked(*store_, "sales_orders", "so-1"));
  ASSERT_TRUE(store_->connection().exec(
      "INSERT INTO sync_document_projection_blocked VALUES('co-1','sales_orders','so-1');"
      "INSERT INTO sync_document_capability VALUES('co-1',1)"));
  EXPECT_TRUE(*document_projection_blocked(*store_, "sales_orders", "so-1"));
  EXPECT_TRUE(*document_sync_enabled(*store_));
}

TEST_F(DocumentNodes, AnUnsupportedHubCapabilityWritesNothing) {
  json manifest_drift = document_manifest();
  manifest_drift["sales_orders"]["headerDefaults"]["total"] = 0.0;
  json reordered = document_manifest();
  reordered["sales_orders"]["editableStatuses"] = {"open", "draft"};
  const json cases[] = {
      [] {
        json h = history(json::array());
        h["version"] = 2;
        return h;
      }(),
      [] {
        json h = history(json::array());
        h["version"] = "1";
        return h;
      }(),
      [] {
        json h = history(json::array());
        h["version"] = 1.0;
        return h;
      }(),
      [&] {
        json h = history(json::array());
        h["manifest"] = manifest_drift;
        return h;
      }(),
      [&] {
        json h = history(json::array());
        h["manifest"] = reordered;
        return h;
      }(),
      json("not an object"),
  };
  for (const json& h : cases)
    EXPECT_EQ(apply(h), "Unsupported hub document capability") << h.dump().substr(0, 80);
  EXPECT_FALSE(*store_->connection().table_exists("sync_document_capability"));
}

TEST_F(DocumentNodes, HubHistoryOfPendingEvents) {
  json without_events = history(nullptr);
  without_events.erase("events");
  EXPECT_EQ(apply(without_events), "Missing hub document history");
  EXPECT_TRUE(*document_sync_enabled(*store_));

  json no_snapshot = pending_event({{"operationId", "op-2"}, {"error", "stock"}});
  no_snapshot.erase("snapshot");
  ASSERT_EQ(apply(history({pending_event({{"active", false}}), no_snapshot})), "ok");
  auto stored = rows();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0],
            (Row{std::nullopt, R"({"header":{"total":10}})", "m-1", 0, 0, "till-1", "hub", std::nullopt}));
  EXPECT_EQ(stored[1], (Row{std::nullopt, "null", "m-1", 0, 1, "till-1", "hub", "stock"}));

  // A later event cannot reactivate a withdrawn node; it clears the error.
  ASSERT_EQ(apply(history({pending_event({{"active", true}}),
                           pending_event({{"operationId", "op-2"}, {"snapshot", nullptr}})})),
            "ok");
  EXPECT_EQ(rows()[0].active, 0);
  EXPECT_EQ(rows()[1].error, std::nullopt);

  ASSERT_EQ(apply(history(json::array())), "ok");
  json disabled = history(json::array());
  disabled["enabled"] = "yes";
  ASSERT_EQ(apply(disabled), "ok");
  EXPECT_FALSE(*document_sync_enabled(*store_));
}

TEST_F(DocumentNodes, HubEventRefusals) {
  json no_operation = pending_event({{"operationId", 5}});
  json no_actor = pending_event();
  no_actor.erase("actorDeviceId");
  struct Case {
    json events;
    const char* text;
  } cases[] = {
      {{pending_event({{"companyId", "co-2"}})}, "Hub document company mismatch"},
      {{pending_event({{"companyId", nullptr}})}, "Hub document company mismatch"},
      {{no_operation}, "Missing operationId"},
      {{no_actor}, "Missing actorDeviceId"},
      {{pending_event({{"tableName", "customers"}})}, "Document scope mismatch"},
  };
  for (const Case& c : cases) EXPECT_EQ(apply(history(c.events)), c.text) << c.events.dump();
  EXPECT_EQ(count("SELECT count(*) FROM sync_document_nodes"), 0);
}

TEST_F(DocumentNodes, AcceptedHubEventsBecomeAcceptedNodes) {
  ASSERT_EQ(apply(history({pending_event()})), "ok");
  ASSERT_EQ(apply(history(
                {pending_event({{"accepted", true}, {"mutationId", "m-1"}, {"actorDeviceId", "hub-1"}})})),
            "ok");
  EXPECT_EQ(rows(), (std::vector<Row>{{std::nullopt, R"({"header":{"total":10}})", "m-1", 1, 1, "hub-1",
                                       "hub", std::nullopt}}));
}

TEST(DocumentJsonEquality, NumbersAsDoublesAgainstStrictKinds) {
  struct Case {
    json a;
    json b;
    bool as_doubles;
    bool strict;
  } cases[] = {
      {0, 0.0, true, false},
      {json::parse(R"({"a":1,"b":[1,2]})"), json::parse(R"({"b":[1.0,2],"a":1})"), true, false},
      {json::parse(R"({"a":1})"), json::parse(R"({"a":1,"b":null})"), false, false},
      {json::array({1, 2}), json::array({2, 1}), false, false},
      {"1", 1, false, false},
      {json::parse("18446744073709551615"), json::parse("18446744073709551615"), true, true},
      {-1, json::parse("1"), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_equal_numbers_as_doubles(c.a, c.b), c.as_doubles) << c.a.dump() << " " << c.b.dump();
    EXPECT_EQ(json_equal_strict(c.a, c.b), c.strict) << c.a.dump() << " " << c.b.dump();
  }
}

TEST(DocumentManifest, HoldsTheThreeDocumentTables) {
  const json& manifest = document_manifest();
  ASSERT_EQ(manifest.size(), 3u);
  EXPECT_EQ(manifest["sales_orders"]["lineTable"], "sales_order_lines");
  EXPECT_EQ(manifest["purchase_orders"]["creationStatuses"],
            json({"draft", "open", "ordered", "received", "cancelled"}));
  EXPECT_TRUE(manifest["sales_quotes"]["headerDefaults"]["total"].is_number_integer());
  EXPECT_EQ(manifest["sales_quotes"]["lineDefaults"].size(), 15u);
  EXPECT_FALSE(is_document_table("customers"));
}

}  // namespace
}  // namespace tovra::store
