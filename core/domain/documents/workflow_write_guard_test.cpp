// Direct writes to records of the guided shift and stock workflows.
#include "core/domain/documents/workflow_write_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store/row_operations.h"
#include "core/store/store.h"
#include "core/store/sync_rows.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class WorkflowWriteGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "workflow.db").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "company-1"));
  }
  void put(const std::string& table, json row) {
    const BoundTable bound = *bind_schema_table(*store_, table);
    row["company_id"] = "company-1";
    fill_required_columns(*bound.table, row);
    auto saved = store_save_row_checked(bound, row);
    ASSERT_TRUE(saved) << saved.error().text();
  }
  void require_report(const json& flag) {
    put("company_settings", {{"id", "settings"}, {"payload", json{{"pos", {{"requireStockReportBeforeClose", flag}}}}.dump()}});
  }
  std::string check(const std::string& table, const json& row) {
    auto checked = guard_direct_workflow_write(*store_, table, row);
    return checked ? std::string("pass") : checked.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

constexpr const char* kGuided = "Use the stock report or requisition action to change this record.";
constexpr const char* kOpenGuided = "Open this shift through the guided stock-report flow.";
constexpr const char* kCompleteReport = "Complete the guided stock report before changing or closing this shift.";

TEST_F(WorkflowWriteGuardTest, GuidedTablesAreNeverWrittenDirectly) {
  for (const char* table : {"shift_stock_reports", "shift_stock_report_lines", "purchase_requisitions",
                            "purchase_requisition_lines", "replenishment_command_receipts"}) {
    EXPECT_EQ(check(table, {{"id", "x"}}), kGuided) << table;
  }
  EXPECT_EQ(check("PURCHASE_REQUISITIONS", {{"id", "x"}}), "pass");
  EXPECT_EQ(check("products", {{"id", "x"}}), "pass");
}

TEST_F(WorkflowWriteGuardTest, NewShiftsFollowTheSetting) {
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}}), "pass") << "no settings row";
  require_report("true");
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}}), "pass") << "the text \"true\" is not set";
  require_report(true);
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}}), kOpenGuided);
  put("company_settings", {{"id", "settings"}, {"payload", "{not json"}});
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}}), "pass") << "an unreadable payload is an empty document";
}

TEST_F(WorkflowWriteGuardTest, AShiftWithItsGuidedReportChangesOnlyThroughIt) {
  put("pos_shifts", {{"id", "free"}, {"status", "open"}});
  put("pos_shifts", {{"id", "s1"}, {"status", "open"}, {"opening_float", 0.0}});
  put("shift_stock_reports", {{"id", "stock-s1"}});
  EXPECT_EQ(check("pos_shifts", {{"id", "free"}, {"status", "closed"}}), "pass");
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}, {"status", "open"}}), "pass") << "unchanged";
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}, {"status", "closed"}}), kCompleteReport);
  EXPECT_EQ(check("pos_shifts", {{"id", "s1"}, {"opening_float", 0}}), kCompleteReport) << "0 is not 0.0";
  put("shift_stock_reports", {{"id", "stock-new"}});
  EXPECT_EQ(check("pos_shifts", {{"id", "new"}, {"status", "open"}}), "pass") << "a new shift with the setting off";
}

}  // namespace
}  // namespace tovra::store
