#include "core/domain/quotes/quote_review_bundle.h"

#include <gtest/gtest.h>

#include "core/domain/documents/document_nodes.h"
#include "core/domain/quotes/quote_conversion.h"
#include "core/domain/quotes/quote_review.h"
#include "core/store/json_text.h"
#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

json quote_row(const std::string& id, const json& updated_at, const std::string& status = "sent") {
  return {{"id", id},          {"number", "Q-" + id}, {"date", "2024-05-01"}, {"customerId", "c-1"},
          {"customer", "Ann"}, {"remarks", "decided"}, {"subtotal", 10.0},    {"tax", 0.0},
          {"freight", 0.0},    {"total", 10.0},       {"status", status},     {"createdAt", "2024-05-01T00:00:00Z"},
          {"updatedAt", updated_at}};
}

json review_bundle(const std::string& decision = "newOffer") {
  json bundle = {{"id", "rev-1"},
                 {"sourceId", "q-1"},
                 {"decision", decision},
                 {"companyId", "co-1"},
                 {"command", {{"id", "rev-1"}, {"context", {{"sourceId", "q-1"}}}}},
                 {"context", {{"sourceId", "q-1"}, {"reason", "price"}}},
                 {"sourceRow", quote_row("q-1", "2024-05-02T00:00:00Z", "declined")},
                 {"mutationId", "mut-1"},
                 {"actorDeviceId", "dev-9"},
                 {"actorUserId", "user-3"}};
  if (decision == "newOffer") {
    bundle["targetId"] = "q-2";
    bundle["targetRow"] = quote_row("q-2", "2024-05-02T00:00:00Z", "draft");
    bundle["targetEvent"] = {{"legacyReviewId", "rev-1"}, {"tableName", "sales_quotes"}, {"recordId", "q-2"},
                             {"operationId", "op-q-2"},   {"mutationId", "mut-1"},       {"actorDeviceId", "dev-9"},
                             {"snapshot", {{"header", {{"number", "Q-q-2"}}}}}};
  }
  return bundle;
}

// Stores a quote row the way this device would have it.
void put_quote(TestStore& store, const std::string& id, const std::string& updated_at, const std::string& remarks,
               const char* deleted_at = nullptr) {
  SqlValue deleted = nullptr;
  if (deleted_at) deleted = std::string(deleted_at);
  store.db()
      .execute("INSERT INTO sales_quotes(id,company_id,created_at,updated_at,deleted_at,number,date,customer_id,"
               "customer,remarks,subtotal,tax,freight,total) "
               "VALUES(?1,'co-1','2024-05-01T00:00:00Z',?2,?3,'LOCAL','2024-05-01','c-1','Ann',?4,1,0,0,1)",
               {id, updated_at, deleted, remarks})
      .value();
}

void block_projection(TestStore& store, const std::string& record_id) {
  store.db()
      .exec("CREATE TABLE IF NOT EXISTS sync_document_projection_blocked(company_id TEXT NOT NULL,"
            "table_name TEXT NOT NULL,record_id TEXT NOT NULL,PRIMARY KEY(company_id,table_name,record_id))")
      .value();
  store.db()
      .execute("INSERT INTO sync_document_projection_blocked VALUES('co-1','sales_quotes',?1)", {record_id})
      .value();
}

// Nothing of a refused bundle remains.
void expect_nothing_applied(TestStore& store) {
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sqlite_master WHERE name='sync_quote_reviews'"), 0);
  EXPECT_FALSE(quote_review_floor(*store));
  EXPECT_FALSE(quote_conversion_floor_exists(*store));
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sales_quotes"), 0);
  EXPECT_EQ(store->savepoint_depth(), 0u);
}

TEST(QuoteReviewBundle, NewOfferIsAppliedOnceAndForAll) {
  TestStore store;
  ASSERT_TRUE(set_quote_review_capability(*store, true, true, false));
  ASSERT_TRUE(ensure_document_node_tables(store.db()));
  store.db()
      .exec("INSERT INTO sync_quote_review_intents(company_id,id,source_id,body) VALUES('co-1','mut-1','q-1','{}');"
            "INSERT INTO sync_document_nodes(company_id,table_name,record_id,operation_id,snapshot,command_id,"
            "accepted,actor) VALUES('co-1','sales_quotes','q-1','local-edit','{}','c-7',0,'local');"
            "INSERT INTO sync_document_nodes(company_id,table_name,record_id,operation_id,snapshot,command_id,"
            "accepted,actor) VALUES('co-1','sales_quotes','q-1','baseline:document','{}','c-1',1,'hub');")
      .value();
  put_quote(store, "q-1", "2024-05-01T00:00:00Z", "before review");
  block_projection(store, "q-1");
  block_projection(store, "q-2");

  const json bundle = review_bundle();
  ASSERT_TRUE(apply_quote_review_decision(*store, bundle)) << apply_quote_review_decision(*store, bundle).error().text();
  EXPECT_EQ(store->savepoint_depth(), 0u);

  EXPECT_EQ(store.text("SELECT body FROM sync_quote_reviews WHERE id='rev-1' AND source_id='q-1'"),
            canonical_json(bundle));
  EXPECT_EQ(store.text("SELECT supported||enabled||floor FROM sync_quote_review_capability"), "111");
  EXPECT_EQ(store.count("SELECT active FROM sync_quote_conversion_floor"), 1);
  EXPECT_EQ(store.text("SELECT status||'/'||remarks||'/'||number FROM sales_quotes WHERE id='q-1'"),
            "declined/decided/Q-q-1");
  EXPECT_EQ(store.text("SELECT status||'/'||company_id FROM sales_quotes WHERE id='q-2'"), "draft/co-1");
  EXPECT_EQ(store.text("SELECT active||'/'||IFNULL(error,'-') FROM sync_document_nodes WHERE operation_id='local-edit'"),
            "0/Historical source reviewed; open its immutable decision");
  EXPECT_EQ(store.text("SELECT active||'/'||IFNULL(error,'-') FROM sync_document_nodes "
                       "WHERE operation_id='baseline:document'"),
            "1/-");
  EXPECT_EQ(store.text("SELECT accepted||'/'||command_id FROM sync_document_nodes WHERE operation_id='op-q-2'"),
            "1/mut-1");
  EXPECT_EQ(store.count("SELECT active FROM sync_quote_review_intents WHERE id='mut-1'"), 0);
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_document_projection_blocked"), 0);

  // The same bundle again succeeds and writes nothing.
  store.db().exec("UPDATE sales_quotes SET remarks='edited later' WHERE id='q-1'").value();
  ASSERT_TRUE(apply_quote_review_decision(*store, bundle));
  EXPECT_EQ(store.text("SELECT remarks FROM sales_quotes WHERE id='q-1'"), "edited later");

  json changed = bundle;
  changed["actorUserId"] = "user-4";
  auto reused = apply_quote_review_decision(*store, changed);
  ASSERT_FALSE(reused);
  EXPECT_EQ(reused.error().text(), "Review identity reused");

  json another = review_bundle("linkOrder");
  another["id"] = another["command"]["id"] = "rev-2";
  auto second = apply_quote_review_decision(*store, another);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().text(), "Source already has another immutable review");
}

TEST(QuoteReviewBundle, RefusedBundlesLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::string text;
  };
  const Case cases[] = {
      {"no id", [](json& b) { b.erase("id"); }, "Missing review id"},
      {"numeric source", [](json& b) { b["sourceId"] = 1; }, "Missing review sourceId"},
      {"no decision", [](json& b) { b.erase("decision"); }, "Missing review decision"},
      {"no company", [](json& b) { b.erase("companyId"); }, "Missing review companyId"},
      {"other company", [](json& b) { b["companyId"] = "co-2"; }, "Review result scope mismatch"},
      {"command of another review", [](json& b) { b["command"]["id"] = "rev-9"; }, "Review result scope mismatch"},
      {"command of another quote", [](json& b) { b["command"]["context"]["sourceId"] = "q-9"; },
       "Review result scope mismatch"},
      {"row of another quote", [](json& b) { b["sourceRow"]["id"] = "q-9"; }, "Review result scope mismatch"},
      {"no context", [](json& b) { b.erase("context"); }, "Review result scope mismatch"},
      {"unknown decision", [](json& b) { b["decision"] = "link"; }, "Review result scope mismatch"},
      {"no mutation", [](json& b) { b.erase("mutationId"); }, "Missing review mutationId"},
      {"no actor device", [](json& b) { b["actorDeviceId"] = nullptr; }, "Missing review actorDeviceId"},
      {"no actor user", [](json& b) { b.erase("actorUserId"); }, "Missing review actorUserId"},
      {"no target", [](json& b) { b.erase("targetId"); }, "Missing review targetId"},
      {"event of an order", [](json& b) { b["targetEvent"]["tableName"] = "sales_orders"; },
       "Replacement offer scope mismatch"},
      {"event of another record", [](json& b) { b["targetEvent"]["recordId"] = "q-9"; },
       "Replacement offer scope mismatch"},
      {"event of another review", [](json& b) { b["targetEvent"]["legacyReviewId"] = "rev-9"; },
       "Replacement offer scope mismatch"},
      {"row of another offer", [](json& b) { b["targetRow"]["id"] = "q-9"; }, "Replacement offer scope mismatch"},
      {"target row not an object", [](json& b) { b["targetRow"] = json::array(); },
       "Replacement offer scope mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore store;
    json bundle = review_bundle();
    c.change(bundle);
    auto applied = apply_quote_review_decision(*store, bundle);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().kind(), StoreError::Kind::WriteRefused);
    EXPECT_EQ(applied.error().text(), c.text);
    expect_nothing_applied(store);
  }
}

TEST(QuoteReviewBundle, LocalDeletionSurvivesAndRetiredQuotesAreNotRewritten) {
  TestStore store;
  put_quote(store, "q-1", "2024-05-01T00:00:00Z", "local", "2024-05-05T10:00:00Z");
  ASSERT_TRUE(apply_quote_review_decision(*store, review_bundle("linkOrder")));
  EXPECT_EQ(store.text("SELECT status||'/'||deleted_at FROM sales_quotes WHERE id='q-1'"),
            "declined/2024-05-05T10:00:00Z");

  TestStore retired;
  retired.db()
      .exec("CREATE TABLE sync_retired_records(company_id TEXT NOT NULL,table_name TEXT NOT NULL,"
            "record_id TEXT NOT NULL,PRIMARY KEY(company_id,table_name,record_id));"
            "INSERT INTO sync_retired_records VALUES('co-1','sales_quotes','q-1');")
      .value();
  ASSERT_TRUE(ensure_document_node_tables(retired.db()));
  retired.db()
      .exec("INSERT INTO sync_document_nodes(company_id,table_name,record_id,operation_id,snapshot,command_id,"
            "accepted,actor) VALUES('co-1','sales_quotes','q-1','local-edit','{}','c-7',0,'local')")
      .value();
  ASSERT_TRUE(apply_quote_review_decision(*retired, review_bundle("linkOrder")));
  EXPECT_EQ(retired.count("SELECT COUNT(*) FROM sales_quotes"), 0);
  EXPECT_EQ(retired.count("SELECT active FROM sync_document_nodes"), 0);
  EXPECT_EQ(retired.count("SELECT COUNT(*) FROM sync_quote_reviews"), 1);
}

TEST(QuoteReviewBundle, BufferedRowsAreAppliedByTheirTable) {
  TestStore store;
  put_quote(store, "q-2", "2024-05-02T00:00:00Z", "stored offer");  // same age as the replacing offer
  put_quote(store, "q-3", "2024-05-03T00:00:00Z", "stored three");
  put_quote(store, "q-4", "2024-05-03T00:00:00Z", "stored four");
  block_projection(store, "q-3");

  auto buffer = [&](const char* table, const char* record, const json& row) {
    ASSERT_TRUE(upsert_quote_review_buffer(*store, table, record, row, "rev-1").value());
  };
  json q3 = quote_row("q-3", "2024-05-03T00:00:00Z");
  q3["remarks"] = "buffered three";
  json q4 = quote_row("q-4", "2024-05-04T00:00:00Z");
  q4["remarks"] = "buffered four";
  buffer("sales_quotes", "q-3", q3);
  buffer("sales_quotes", "q-4", q4);
  buffer("sales_quotes", "q-5", quote_row("q-5", nullptr));
  buffer("sales_quotes", "q-1", quote_row("q-1", "2099-01-01T00:00:00Z", "buffered"));
  buffer("products", "p-1", json{{"id", "p-1"}, {"name", "Soap"}});
  buffer("sync_document_events", "q-6",
         json{{"table_name", "sales_quotes"}, {"tableName", "sales_quotes"}, {"recordId", "q-6"},
              {"operationId", "op-q-6"}, {"mutationId", "m-6"}, {"actorDeviceId", "dev-1"}, {"snapshot", nullptr}});

  // A conversion of the reviewed quote that arrived before the review.
  json conversion = {{"id", "conv-1"},
                     {"sourceId", "q-7"},
                     {"targetId", "so-1"},
                     {"companyId", "co-1"},
                     {"sourceRow", quote_row("q-7", "2024-05-03T00:00:00Z")},
                     {"targetRow", {{"id", "so-1"}, {"number", "SO-1"}, {"updatedAt", "2024-05-03T00:00:00Z"}}},
                     {"targetEvent",
                      {{"conversionId", "conv-1"}, {"tableName", "sales_orders"}, {"recordId", "so-1"},
                       {"operationId", "op-so-1"}, {"mutationId", "m-c"}, {"actorDeviceId", "dev-1"}}},
                     {"command", {{"id", "conv-1"}, {"targetId", "so-1"}}},
                     {"mutationId", "m-c"},
                     {"actorDeviceId", "dev-1"}};
  conversion["sourceRow"]["legacyReviewId"] = "rev-1";
  ASSERT_TRUE(apply_quote_conversion_bundle(*store, conversion));
  ASSERT_FALSE(quote_conversion_body(*store, "conv-1").value().has_value());

  ASSERT_TRUE(apply_quote_review_decision(*store, review_bundle()));
  EXPECT_EQ(store.text("SELECT remarks FROM sales_quotes WHERE id='q-2'"), "decided");  // ties save the offer
  EXPECT_EQ(store.text("SELECT remarks FROM sales_quotes WHERE id='q-3'"), "stored three");  // ties keep
  EXPECT_EQ(store.text("SELECT remarks FROM sales_quotes WHERE id='q-4'"), "buffered four");
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sales_quotes WHERE id='q-5'"), 0);
  EXPECT_EQ(store.text("SELECT status FROM sales_quotes WHERE id='q-1'"), "declined");
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM products WHERE id='p-1'"), 0);
  EXPECT_EQ(store.text("SELECT accepted FROM sync_document_nodes WHERE record_id='q-6'"), "1");
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_document_projection_blocked"), 0);
  EXPECT_TRUE(quote_conversion_body(*store, "conv-1").value().has_value());
  EXPECT_EQ(store.text("SELECT number FROM sales_orders WHERE id='so-1'"), "SO-1");
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_quote_review_buffer"), 7);  // left in place
}

TEST(QuoteReviewBundle, AnUnreadableBufferedRowFailsTheWholeBundle) {
  TestStore store;
  ASSERT_TRUE(ensure_quote_review_tables(*store));
  store.db().exec("INSERT INTO sync_quote_review_buffer VALUES('co-1','rev-1','sales_quotes','q-3','{\"id\"')").value();
  auto applied = apply_quote_review_decision(*store, review_bundle());
  ASSERT_FALSE(applied);
  EXPECT_NE(applied.error().text().find("parse error"), std::string::npos) << applied.error().text();
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_quote_reviews"), 0);
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sales_quotes"), 0);
  EXPECT_FALSE(quote_review_floor(*store));
}

TEST(QuoteReviewBundle, MessagesCarryTheBundleAsTextOrAsItself) {
  TestStore store;
  auto unreadable = parse_quote_review_bundle(*store, json{{"bundle", "{"}});
  ASSERT_FALSE(unreadable);
  EXPECT_NE(unreadable.error().text().find("parse error"), std::string::npos);

  ASSERT_TRUE(parse_quote_review_bundle(*store, json{{"bundle", review_bundle("linkOrder").dump()}}));
  EXPECT_EQ(quote_review_body(*store, "rev-1").value(), review_bundle("linkOrder"));
  ASSERT_TRUE(parse_quote_review_bundle(*store, review_bundle("linkOrder")));  // the message itself, a repeat
}

}  // namespace
}  // namespace tovra::store
