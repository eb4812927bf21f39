// The sync state tables as a whole: each is created on first use by the
// operations that use it, and every company-scoped one is keyed by company_id
// first.
#include <gtest/gtest.h>

#include "core/domain/quotes/quote_conversion.h"
#include "core/domain/quotes/quote_review.h"
#include "core/store/column_refresh.h"
#include "core/store/sync_state_testing.h"
#include "core/sync/application_reports.h"
#include "core/sync/application_state.h"
#include "core/sync/causal_sync.h"

namespace tovra::store {
namespace {

using testing::TestStore;

TEST(SyncStateTables, CreatedOnFirstUseAndKeyedByCompanyFirst) {
  TestStore store;
  const char* const company_tables[] = {
      "application_report_sequences",   "application_acknowledgements",   "terminal_incarnations",
      "sync_application_state",         "bootstrap_snapshot_descriptors", "terminal_application_state",
      "cloud_replica_identity",         "sync_causal_capability",         "sync_causal_adoption",
      "sync_causal_nodes",              "sync_quote_review_capability",   "sync_quote_reviews",
      "sync_quote_review_intents",      "sync_quote_review_buffer",       "sync_quote_conversion_capability",
      "sync_quote_conversions",         "sync_quote_conversion_intents",  "sync_quote_conversion_buffer",
      "sync_quote_conversion_support",  "sync_quote_conversion_floor",
  };
  for (const char* table : company_tables) ASSERT_FALSE(store.table_exists(table)) << table;

  ASSERT_TRUE(ensure_application_report_tables(*store));
  ASSERT_TRUE(store_in_savepoint(*store, [&] { return ensure_application_state_tables(*store); }));
  ASSERT_TRUE(cloud_replica_incarnation(*store, "device-1"));
  ASSERT_TRUE(set_causal_capability(*store, false));
  ASSERT_TRUE(set_causal_adoption(*store, false));
  ASSERT_TRUE(ensure_sync_causal_nodes_table(*store));
  ASSERT_TRUE(ensure_quote_review_tables(*store));
  ASSERT_TRUE(ensure_quote_conversion_tables(*store));
  ASSERT_TRUE(set_quote_conversion_supported(*store, false));
  ASSERT_TRUE(set_quote_conversion_floor(*store, false));

  for (const char* table : company_tables) {
    EXPECT_EQ(store.text("SELECT name FROM pragma_table_info(?1) WHERE pk=1", {std::string(table)}), "company_id")
        << table;
  }
  // The column refresh queue serves the one company of its database.
  ASSERT_TRUE(ensure_column_refresh_table(*store));
  EXPECT_EQ(store.text("SELECT group_concat(name) FROM pragma_table_info('sync_column_refresh')"),
            "table_name,attempts,next_attempt_at");
}

}  // namespace
}  // namespace tovra::store
