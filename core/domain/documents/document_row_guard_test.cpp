// Row writes to documents enrolled in their history, as a table of writes.
#include "core/domain/documents/document_row_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "core/domain/documents/document_nodes.h"
#include "core/domain/quotes/quote_conversion.h"
#include "core/store/row_operations.h"
#include "core/store/store.h"
#include "core/store/sync_rows.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class DocumentRowGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "guard.db").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "company-1"));
    // so-1 is enrolled, so-2 is not; each has one line.
    put("sales_orders", {{"id", "so-1"}, {"total", 10.0}, {"status", "open"}});
    put("sales_orders", {{"id", "so-2"}, {"total", 5.0}});
    put("sales_order_lines", {{"id", "l1"}, {"sales_order_id", "so-1"}, {"quantity", 2.0}, {"line_number", 1}});
    put("sales_order_lines", {{"id", "l2"}, {"sales_order_id", "so-2"}, {"quantity", 1.0}, {"line_number", 1}});
    enroll("sales_orders", "so-1");
    enroll("sales_orders", "so-missing");
  }
  void put(const std::string& table, json row) {
    const BoundTable bound = *bind_schema_table(*store_, table);
    row["company_id"] = "company-1";
    fill_required_columns(*bound.table, row);
    auto saved = store_save_row_checked(bound, row);
    ASSERT_TRUE(saved) << saved.error().text();
  }
  void enroll(const std::string& table, const std::string& id) {
    ASSERT_TRUE(ensure_document_node_tables(store_->connection()));
    ASSERT_TRUE(store_->connection().execute(
        "INSERT INTO sync_document_nodes (company_id, table_name, record_id, operation_id, parent_id, snapshot, "
        "command_id, accepted, active, actor) VALUES ('company-1', ?1, ?2, 'op-1', NULL, '{}', 'c', 1, 1, 'a')",
        {table, id}));
  }
  std::string check(const std::string& table, const json& row) {
    auto checked = guard_document_row_write(*store_, table, row);
    return checked ? std::string("pass") : checked.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(DocumentRowGuardTest, GovernedContentChangesOnlyThroughTheDocument) {
  const std::string moved = "SYNC_DOCUMENT_RESOLUTION_REQUIRED: child cannot be moved into enrolled document";
  const std::string membership = "SYNC_DOCUMENT_RESOLUTION_REQUIRED: change child membership through its document";
  struct Case {
    const char* what;
    std::string table;
    json row;
    std::string answer;
  } cases[] = {
      {"new status, stored total", "sales_orders", {{"id", "so-1"}, {"status", "closed"}, {"total", 10.0}}, "pass"},
      {"changed total", "sales_orders", {{"id", "so-1"}, {"total", 11.0}}, "SYNC_DOCUMENT_RESOLUTION_REQUIRED"},
      {"integer total for a real", "sales_orders", {{"id", "so-1"}, {"total", 10}},
       "SYNC_DOCUMENT_RESOLUTION_REQUIRED"},
      {"not enrolled", "sales_orders", {{"id", "so-2"}, {"total", 99.0}}, "pass"},
      {"enrolled but missing", "sales_orders", {{"id", "so-missing"}, {"status", "x"}}, "Missing enrolled document"},
      {"deleting the header", "sales_orders", {{"id", "so-1"}, {"deleted_at", "2026-01-01"}}, "pass"},
      {"new line of an enrolled order", "sales_order_lines", {{"id", "l9"}, {"sales_order_id", "so-1"}},
       "SYNC_DOCUMENT_RESOLUTION_REQUIRED: new child requires aggregate save"},
      {"new line of an order without history", "sales_order_lines", {{"id", "l9"}, {"sales_order_id", "so-2"}},
       "pass"},
      {"deleting a line", "sales_order_lines", {{"id", "l1"}, {"deleted_at", "2026-01-01"}}, membership},
      {"same deletion time", "sales_order_lines", {{"id", "l1"}, {"deleted_at", nullptr}}, "pass"},
      {"moving a line in", "sales_order_lines", {{"id", "l2"}, {"sales_order_id", "so-1"}}, moved},
      {"moving a line out", "sales_order_lines", {{"id", "l1"}, {"sales_order_id", "so-2"}}, membership},
      {"2 for a stored 2.0", "sales_order_lines", {{"id", "l1"}, {"quantity", 2}}, "SYNC_DOCUMENT_RESOLUTION_REQUIRED"},
      {"ungoverned line field", "sales_order_lines", {{"id", "l1"}, {"updated_at", "t2"}}, "pass"},
      {"other table", "products", {{"id", "so-1"}, {"name", "x"}}, "pass"},
      {"empty row", "sales_orders", json::object(), "pass"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.table, c.row), c.answer) << c.what;
}

TEST_F(DocumentRowGuardTest, QuotesUnderConversion) {
  put("sales_quotes", {{"id", "q-1"}});
  EXPECT_EQ(check("sales_quotes", {{"id", "q-1"}, {"status", "declined"}}), "pass");
  ASSERT_TRUE(ensure_quote_conversion_tables(*store_));
  ASSERT_TRUE(store_->connection().exec(
      "INSERT INTO sync_quote_conversion_intents (company_id, id, source_id, body) VALUES ('company-1', 'i', 'q-1', '{}')"));
  EXPECT_EQ(check("sales_quotes", {{"id", "q-1"}, {"updated_at", "t"}}),
            "Quote conversion is pending. Wait for its result or explicitly withdraw it before editing.");
  EXPECT_EQ(check("sales_quote_lines", {{"id", "ql"}, {"sales_quote_id", "q-1"}}), "pass")
      << "lines are not locked by the quote locks";
}

}  // namespace
}  // namespace tovra::store
