#include "core/domain/quotes/quote_review.h"

#include <gtest/gtest.h>

#include "core/store/sync_state_testing.h"

namespace tovra::store {
namespace {

using nlohmann::json;
using testing::TestStore;

void queue_mutation(TestStore& store, const std::string& id, const std::string& operation,
                    std::optional<std::string> payload, const std::string& company = "co-1") {
  SqlValue payload_value = nullptr;
  if (payload) payload_value = *payload;
  store.db()
      .execute("INSERT INTO pending_mutations(id,company_id,\"table\",operation,record_id,payload,created_at) "
               "VALUES(?1,?2,'sales_orders',?3,'r1',?4,'2024-05-01T00:00:00Z')",
               {id, company, operation, payload_value})
      .value();
}

TEST(QuoteReview, CapabilityFloorOnlyRises) {
  TestStore store;
  EXPECT_FALSE(quote_review_supported(*store));
  EXPECT_FALSE(quote_review_floor(*store));
  EXPECT_FALSE(store.table_exists("sync_quote_review_capability"));  // the two probes never create

  EXPECT_FALSE(quote_review_enabled(*store).value());  // table now exists, no row
  for (const char* table : {"sync_quote_review_capability", "sync_quote_reviews", "sync_quote_review_intents",
                            "sync_quote_review_buffer"}) {
    EXPECT_TRUE(store.table_exists(table)) << table;
  }

  ASSERT_TRUE(set_quote_review_capability(*store, true, true, true));
  ASSERT_TRUE(set_quote_review_capability(*store, false, true, false));
  EXPECT_FALSE(quote_review_supported(*store));
  EXPECT_TRUE(quote_review_enabled(*store).value());
  EXPECT_TRUE(quote_review_floor(*store));
  ASSERT_TRUE(set_quote_review_capability(*store, true, false, false));
  EXPECT_TRUE(quote_review_supported(*store));
  EXPECT_FALSE(quote_review_enabled(*store).value());
  EXPECT_TRUE(quote_review_floor(*store));
}

TEST(QuoteReview, GuardPassesWithoutAFloorWhateverIsQueued) {
  TestStore store;
  queue_mutation(store, "m1", "update", std::nullopt);
  EXPECT_TRUE(legacy_queue_review_required(*store));
  ASSERT_TRUE(set_quote_review_capability(*store, true, true, false));
  EXPECT_TRUE(legacy_queue_review_required(*store));
}

TEST(QuoteReview, GuardWithTheFloorRaised) {
  struct Case {
    const char* operation;
    std::optional<std::string> payload;
    const char* company;
    bool blocks;
  };
  const Case cases[] = {
      {"update", R"({"__review_protocol_version":1})", "co-1", false},
      {"update", R"({"__review_protocol_version":1.0})", "co-1", false},
      {"update", R"({"__review_protocol_version":2})", "co-1", true},
      {"update", R"({"__review_protocol_version":"1"})", "co-1", true},
      {"insert", R"({"name":"x"})", "co-1", true},
      {"delete", std::nullopt, "co-1", true},
      {"update", R"({"__legacy_quote_review":{"id":"r"}})", "co-1", false},
      {"update", R"({"__legacy_quote_review":null})", "co-1", true},
      {"review_archive", std::nullopt, "co-1", false},
      {"document_archive", R"({})", "co-1", false},
      {"conversion_archive", R"({})", "co-1", false},
      {"update", std::nullopt, "co-2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.payload.value_or("NULL") + " " + c.company);
    TestStore store;
    ASSERT_TRUE(set_quote_review_capability(*store, true, true, true));
    queue_mutation(store, "m1", c.operation, c.payload, c.company);
    auto guarded = legacy_queue_review_required(*store);
    EXPECT_EQ(!guarded, c.blocks);
    if (!guarded) {
      EXPECT_EQ(guarded.error().kind(), StoreError::Kind::WriteRefused);
      EXPECT_EQ(guarded.error().text(),
                "LEGACY_QUEUE_REVIEW_REQUIRED: older queued business originals must finish or receive separate "
                "recovery before new business writes. Review decisions and retries remain available; originals "
                "were not changed.");
      EXPECT_EQ(guarded.error().text().size(), 205u);
    }
  }
}

TEST(QuoteReview, BufferHoldsRowsOnlyUntilTheirReviewIsStored) {
  TestStore store;
  ASSERT_TRUE(upsert_quote_review_buffer(*store, "sales_quotes", "q-9", json{{"v", 1}}, "rev-1").value());
  ASSERT_TRUE(upsert_quote_review_buffer(*store, "sales_quotes", "q-9", json{{"v", 2}, {"b", true}}, "rev-1").value());
  EXPECT_EQ(store.text("SELECT group_concat(body) FROM sync_quote_review_buffer"), R"({"b":true,"v":2})");

  store.db().exec("INSERT INTO sync_quote_reviews VALUES('co-1','rev-1','q-1','{\"id\":\"rev-1\"}')").value();
  EXPECT_FALSE(upsert_quote_review_buffer(*store, "sales_quotes", "q-9", json{{"v", 3}}, "rev-1").value());
  EXPECT_EQ(store.text("SELECT group_concat(body) FROM sync_quote_review_buffer"), R"({"b":true,"v":2})");
}

TEST(QuoteReview, StoredReviewsAreReadBackOrUnreadableAsAWhole) {
  TestStore store;
  ASSERT_TRUE(ensure_quote_review_tables(*store));
  store.db()
      .exec("INSERT INTO sync_quote_reviews VALUES('co-1','rev-b','q-2','{\"id\":\"rev-b\"}');"
            "INSERT INTO sync_quote_reviews VALUES('co-1','rev-a','q-1','{\"id\":\"rev-a\"}');"
            "INSERT INTO sync_quote_reviews VALUES('co-2','rev-0','q-1','{\"id\":\"rev-0\"}');")
      .value();
  EXPECT_EQ(list_quote_reviews(*store).value(), (std::vector<json>{{{"id", "rev-a"}}, {{"id", "rev-b"}}}));
  EXPECT_EQ(quote_review_body(*store, "rev-b").value(), (json{{"id", "rev-b"}}));
  EXPECT_EQ(quote_review_body(*store, "rev-0").value(), std::nullopt);
  EXPECT_EQ(quote_review_body_by_source(*store, "q-1").value(), (json{{"id", "rev-a"}}));

  store.db().exec("UPDATE sync_quote_reviews SET body='{\"id\":' WHERE id='rev-b'").value();
  auto listed = list_quote_reviews(*store);
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().kind(), StoreError::Kind::WriteRefused);
  EXPECT_NE(listed.error().text().find("parse error"), std::string::npos) << listed.error().text();
  EXPECT_FALSE(quote_review_body(*store, "rev-b"));
}

TEST(QuoteReview, ActiveIntentOfASourceQuote) {
  TestStore store;
  EXPECT_FALSE(has_active_quote_review_intent(*store, "q-1").value());
  store.db()
      .exec("INSERT INTO sync_quote_review_intents(company_id,id,source_id,body) VALUES('co-1','m1','q-1','{}');"
            "INSERT INTO sync_quote_review_intents(company_id,id,source_id,body,active) VALUES('co-1','m2','q-2','{}',0);"
            "INSERT INTO sync_quote_review_intents(company_id,id,source_id,body) VALUES('co-2','m3','q-3','{}');")
      .value();
  EXPECT_TRUE(has_active_quote_review_intent(*store, "q-1").value());
  EXPECT_FALSE(has_active_quote_review_intent(*store, "q-2").value());
  EXPECT_FALSE(has_active_quote_review_intent(*store, "q-3").value());
}

}  // namespace
}  // namespace tovra::store
