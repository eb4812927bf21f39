#include "core/domain/authority/reconciliation_scope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tovra::store {
namespace {

const std::vector<std::string> kCommon = {
    "approval_policies",    "company_settings",          "memberships",        "operation_authorities",
    "sync_document_conversions", "sync_document_events", "sync_field_events", "sync_quote_reviews",
    "sync_tombstones",      "users"};

std::vector<std::string> with_common(std::vector<std::string> names) {
  names.insert(names.end(), kCommon.begin(), kCommon.end());
  std::sort(names.begin(), names.end());
  return names;
}

struct FamilyCase {
  std::string family;
  std::vector<std::string> resources;
  std::vector<std::string> added_tables;
};

TEST(ReconciliationScope, EachFamilyGivesItsResourcesAndTables) {
  const FamilyCase cases[] = {
      {"stock",
       {"backoffice_operation_receipts", "inventory_balances", "locations", "products", "shipments",
        "stock_movements"},
       {"shipment_lines"}},
      {"replenishment",
       {"locations", "products", "purchase_orders", "replenishment_command_receipts", "suppliers"},
       {"purchase_order_lines", "purchase_requisition_lines", "purchase_requisitions", "shift_stock_report_lines",
        "shift_stock_reports"}},
      {"expense",
       {"cash_movements", "expense_command_receipts"},
       {"expense_categories", "expense_evidence", "expense_payments", "expenses"}},
      {"settlement",
       {"backoffice_operation_receipts", "cash_movements", "customer_payments", "customers", "invoices",
        "sales_orders", "supplier_payments", "suppliers"},
       {"sales_order_lines"}},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.family);
    auto resources = parse_reconciliation_scope(c.family, false);
    ASSERT_TRUE(resources) << resources.error().text();
    EXPECT_EQ(*resources, with_common(c.resources));

    auto names = parse_reconciliation_scope(c.family, true);
    ASSERT_TRUE(names) << names.error().text();
    std::vector<std::string> expected = c.resources;
    expected.insert(expected.end(), c.added_tables.begin(), c.added_tables.end());
    EXPECT_EQ(*names, with_common(expected));
  }
}

TEST(ReconciliationScope, ListsAreInByteOrderWithoutDuplicates) {
  auto stock = parse_reconciliation_scope("stock", true);
  ASSERT_TRUE(stock);
  EXPECT_TRUE(std::is_sorted(stock->begin(), stock->end()));
  EXPECT_EQ(std::count(stock->begin(), stock->end(), "shipments"), 1);
  auto lines = std::find(stock->begin(), stock->end(), "shipment_lines");
  auto shipments = std::find(stock->begin(), stock->end(), "shipments");
  EXPECT_LT(lines, shipments);

  auto settlement = parse_reconciliation_scope("settlement", false);
  ASSERT_TRUE(settlement);
  EXPECT_EQ(std::count(settlement->begin(), settlement->end(), "sales_orders"), 1);
  auto conversions = std::find(settlement->begin(), settlement->end(), "sync_document_conversions");
  auto events = std::find(settlement->begin(), settlement->end(), "sync_document_events");
  EXPECT_LT(conversions, events);
}

TEST(ReconciliationScope, RefusesFamiliesOutsideTheFour) {
  for (const char* family : {"Stock", "", "stocks", "expense "}) {
    SCOPED_TRACE(family);
    auto result = parse_reconciliation_scope(family, false);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is_write_refused("Unknown operation family.")) << result.error().text();
  }
}

TEST(ReconciliationScope, ReportsAMalformedContract) {
  struct Case {
    const char* contract;
    const char* message;
  } cases[] = {
      {"{\"families\":", "The reconciliation scope contract is unreadable."},
      {"{\"common\":[]}", "Unknown operation family."},
      {"{\"families\":{\"stock\":{}}}", "Unknown operation family."},
      {"{\"families\":{\"stock\":[]}}", "Missing common reconciliation scope."},
      {"{\"families\":{\"stock\":[]},\"common\":\"users\"}", "Missing common reconciliation scope."},
      {"{\"families\":{\"stock\":[\"products\",7]},\"common\":[]}", "Invalid reconciliation resource."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contract);
    auto result = parse_reconciliation_scope_from(c.contract, "stock", false);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is_write_refused(c.message)) << result.error().text();
  }
}

TEST(ReconciliationScope, NonTextMappingsLeaveTheNameUnmapped) {
  auto result = parse_reconciliation_scope_from(
      R"({"families":{"stock":["a_lines","b"]},"common":[],"embedded_resources":{"a_lines":5},)"
      R"("projection_resources":{"a_lines":"a","b":"c"}})",
      "stock", false);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace tovra::store
