#include "core/domain/quotes/quote_conversion.h"

#include <gtest/gtest.h>

#include "core/domain/quotes/quote_review.h"
#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

json source_quote_row(const std::string& id, const std::string& updated_at) {
  return {{"id", id},          {"number", "Q-1"}, {"date", "2024-05-01"}, {"customerId", "c-1"},
          {"customer", "Ann"}, {"remarks", ""},   {"subtotal", 10.0},     {"tax", 0.0},
          {"freight", 0.0},    {"total", 10.0},   {"status", "sent"},     {"createdAt", "2024-05-01T00:00:00Z"},
          {"updatedAt", updated_at}};
}

json order_row(const std::string& id, const std::string& updated_at) {
  return {{"id", id},        {"number", "SO-1"}, {"date", "2024-05-03"}, {"customerId", "c-1"},
          {"customer", "Ann"}, {"total", 10.0},  {"status", "open"},     {"createdAt", "2024-05-03T00:00:00Z"},
          {"updatedAt", updated_at}};
}

json conversion_bundle() {
  return {{"id", "conv-1"},
          {"sourceId", "q-1"},
          {"targetId", "so-1"},
          {"companyId", "co-1"},
          {"sourceRow", source_quote_row("q-1", "2024-05-03T00:00:00Z")},
          {"targetRow", order_row("so-1", "2024-05-03T00:00:00Z")},
          {"targetEvent",
           {{"conversionId", "conv-1"},
            {"tableName", "sales_orders"},
            {"recordId", "so-1"},
            {"operationId", "op-so-1"},
            {"mutationId", "mut-1"},
            {"actorDeviceId", "dev-2"},
            {"snapshot", {{"header", {{"number", "SO-1"}}}}}}},
          {"command", {{"id", "conv-1"}, {"targetId", "so-1"}, {"sourceHead", "op-q-3"}}},
          {"sourceHead", "op-q-3"},
          {"mutationId", "mut-1"},
          {"actorDeviceId", "dev-2"}};
}

TEST(QuoteConversion, FlagsAndFloor) {
  TestStore store;
  EXPECT_FALSE(quote_conversion_floor_exists(*store));  // no table: false, nothing created
  EXPECT_FALSE(store.table_exists("sync_quote_conversion_floor"));
  EXPECT_FALSE(quote_conversion_enabled(*store).value());
  for (const char* table : {"sync_quote_conversion_capability", "sync_quote_conversions",
                            "sync_quote_conversion_intents", "sync_quote_conversion_buffer"}) {
    EXPECT_TRUE(store.table_exists(table)) << table;
  }
  ASSERT_TRUE(set_quote_conversion_enabled(*store, true));
  EXPECT_TRUE(quote_conversion_enabled(*store).value());
  ASSERT_TRUE(set_quote_conversion_enabled(*store, false));
  EXPECT_FALSE(quote_conversion_enabled(*store).value());

  ASSERT_TRUE(set_quote_conversion_floor(*store, false));
  EXPECT_TRUE(quote_conversion_floor_exists(*store));  // a row counts, whatever its value
  ASSERT_TRUE(set_quote_conversion_floor(*store, true));
  ASSERT_TRUE(set_quote_conversion_floor(*store, false));
  EXPECT_EQ(store.count("SELECT active FROM sync_quote_conversion_floor WHERE company_id='co-1'"), 1);

  ASSERT_TRUE(set_quote_conversion_supported(*store, true));
  ASSERT_TRUE(set_quote_conversion_supported(*store, false));
  EXPECT_EQ(store.count("SELECT supported FROM sync_quote_conversion_support"), 0);
}

TEST(QuoteConversion, BufferTakesTheConversionIdFromTheRow) {
  TestStore store;
  EXPECT_FALSE(upsert_quote_conversion_buffer(*store, "sales_orders", "so-1", json{{"id", "so-1"}}).value());
  EXPECT_FALSE(upsert_quote_conversion_buffer(*store, "sales_orders", "so-1", json{{"conversionId", 5}}).value());
  ASSERT_TRUE(upsert_quote_conversion_buffer(*store, "sales_orders", "so-1",
                                             json{{"conversion_id", "conv-1"}, {"id", "so-1"}})
                  .value());
  EXPECT_EQ(store.text("SELECT conversion_id||' '||body FROM sync_quote_conversion_buffer"),
            R"(conv-1 {"conversion_id":"conv-1","id":"so-1"})");

  store.db().exec("INSERT INTO sync_quote_conversions VALUES('co-1','conv-2','q-2','so-2','{}')").value();
  EXPECT_FALSE(upsert_quote_conversion_buffer(*store, "sales_orders", "so-2", json{{"conversionId", "conv-2"}}).value());
  EXPECT_EQ(store.count("SELECT COUNT(*) FROM sync_quote_conversion_buffer"), 1);
  EXPECT_EQ(read_quote_conversion_body(*store, "q-2").value(), json::object());
  EXPECT_EQ(list_quote_conversions(*store).value(), std::vector<json>{json::object()});
}

TEST(QuoteConversion, StampsTheNegotiatedProtocolMarkers) {
  TestStore store;
  json payload = {{"name", "x"}};
  quote_sync_capabilities(*store, payload);  // nothing negotiated, no tables
  EXPECT_EQ(payload, (json{{"name", "x"}}));

  ASSERT_TRUE(set_quote_conversion_supported(*store, true));
  ASSERT_TRUE(set_quote_review_capability(*store, true, true, false));
  store.db()
      .exec("INSERT INTO pending_mutations(id,company_id,\"table\",operation,record_id,payload,created_at) "
            "VALUES('m1','co-1','customers','update','c1','{}','2024-05-01T00:00:00Z')")
      .value();
  payload = {{"__origin_protocol_version", 7}};
  quote_sync_capabilities(*store, payload);
  quote_sync_capabilities(*store, payload);
  EXPECT_EQ(payload, (json{{"__origin_protocol_version", 1}}));  // an older write still queued

  store.db().exec("DELETE FROM pending_mutations").value();
  quote_sync_capabilities(*store, payload);
  EXPECT_EQ(payload, (json{{"__origin_protocol_version", 1}, {"__review_protocol_version", 1}}));
}

TEST(QuoteConversion, MessageUnwrapping) {
  TestStore store;
  auto unreadable = apply_quote_conversion_bundle(*store, json{{"bundle", "{"}});
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().kind(), StoreError::Kind::WriteRefused);
  EXPECT_NE(unreadable.error().text().find("parse error"), std::string::npos);

  json as_text = conversion_bundle();
  ASSERT_TRUE(apply_quote_conversion_bundle(*store, json{{"bundle", as_text.dump()}}));
  EXPECT_EQ(quote_conversion_body(*store, "conv-1").value(), as_text);

  json itself = conversion_bundle();
  itself["id"] = "conv-2";
  itself["sourceId"] = "q-2";
  itself["sourceRow"]["id"] = "q-2";
  itself["command"]["id"] = "conv-2";
  itself["targetEvent"]["conversionId"] = "conv-2";
  ASSERT_TRUE(apply_quote_conversion_bundle(*store, itself));
  EXPECT_EQ(read_quote_conversion_body(*store, "q-2").value(), itself);

  auto inner_object = apply_quote_conversion_bundle(*store, json{{"bundle", {{"id", 1}}}});
  ASSERT_FALSE(inner_object);
  EXPECT_EQ(inner_object.error().text(), "Missing conversion id");
}

TEST(QuoteConversion, DecidedConversionIsWrittenOnceAndAllOrNothing) {
  TestStore store;
  ASSERT_TRUE(ensure_quote_conversion_tables(*store));
  store.db()
      .exec("INSERT INTO sync_quote_conversion_intents(company_id,id,source_id,body) VALUES('co-1','mut-1','q-1','{}')")
      .value();
  ASSERT_TRUE(upsert_quote_conversion_buffer(*store, "sales_orders", "so-9",
                                             json{{"conversionId", "conv-1"}, {"id", "so-9"}, {"number", "SO-9"},
                                                  {"updatedAt", "2024-05-04T00:00:00Z"}}));
  const json bundle = conversion_bundle();
  ASSERT_TRUE(apply_decided_quote_conversion(*store, bundle));
  EXPECT_EQ(store.text("SELECT status FROM sales_quotes WHERE id='q-1'"), "accepted");
  EXPECT_EQ(store.text("SELECT number FROM sales_orders WHERE id='so-1'"), "SO-1");
  EXPECT_EQ(store.text("SELECT number FROM sales_orders WHERE id='so-9'"), "SO-9");  // replayed from the buffer
  EXPECT_EQ(store.text("SELECT accepted FROM sync_document_nodes WHERE record_id='so-1'"), "1");
  EXPECT_EQ(store.count("SELECT active FROM sync_quote_conversion_intents"), 0);
  EXPECT_EQ(store.count("SELECT active FROM sync_quote_conversion_floor"), 1);
  EXPECT_EQ(store->savepoint_depth(), 0u);

  ASSERT_TRUE(apply_decided_quote_conversion(*store, bundle));  // a repeat changes nothing
  json changed = bundle;
  changed["targetRow"]["number"] = "SO-2";
  auto reused = apply_decided_quote_conversion(*store, changed);
  ASSERT_FALSE(reused);
  EXPECT_EQ(reused.error().text(), "Conversion identity reused");
  changed = bundle;
  changed["id"] = changed["command"]["id"] = changed["targetEvent"]["conversionId"] = "conv-9";
  auto second = apply_decided_quote_conversion(*store, changed);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().text(), "Quote already has a different conversion");

  // A scope failure late in the bundle leaves nothing behind.
  TestStore fresh;
  json mismatched = bundle;
  mismatched["command"]["sourceHead"] = nullptr;
  auto refused = apply_decided_quote_conversion(*fresh, mismatched);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Conversion bundle scope mismatch");
  EXPECT_FALSE(quote_conversion_floor_exists(*fresh));
  EXPECT_EQ(fresh->savepoint_depth(), 0u);
}

TEST(QuoteConversion, BundleOfAnUnreviewedLegacyQuoteWaitsForItsReview) {
  TestStore store;
  json bundle = conversion_bundle();
  bundle["sourceRow"]["legacyReviewId"] = "rev-1";
  ASSERT_TRUE(apply_decided_quote_conversion(*store, bundle));
  EXPECT_EQ(store.text("SELECT table_name||' '||record_id FROM sync_quote_review_buffer"),
            "sync_document_conversions conv-1");
  EXPECT_FALSE(quote_conversion_floor_exists(*store));
  EXPECT_EQ(quote_conversion_body(*store, "conv-1").value(), std::nullopt);
}

}  // namespace
}  // namespace tovra::store
