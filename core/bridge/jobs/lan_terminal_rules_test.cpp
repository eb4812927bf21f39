// The write rules of a LAN terminal, against a real in-memory store.
#include "core/bridge/jobs/lan_terminal_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/time_text.h"

namespace tovra::bridge {
namespace {

std::string outcome(const Result<void>& result) { return result ? "pass" : result.error().text(); }

TEST(LanTerminalTableRule, OnlyBusinessWritesOfATerminalToHubTablesAreRefused) {
  struct Case {
    bool lan_terminal;
    std::string table;
    bool business;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {true, "settings", true, "LAN_HUB_MANAGED: settings is managed on the main device."},
      {true, "purchase_orders", true, "LAN_HUB_MANAGED: purchase_orders is managed on the main device."},
      // Whole names only, exact bytes.
      {true, "Products", true, "LAN_HUB_MANAGED: Products is managed on the main device."},
      {true, "products_x", true, "LAN_HUB_MANAGED: products_x is managed on the main device."},
      {true, "products", true, "pass"},
      {true, "replenishment_command_receipts", true, "pass"},
      {true, "invoices", true, "pass"},  // left to the invoice rule
      {true, "settings", false, "pass"},
      {false, "settings", true, "pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(outcome(check_lan_terminal_table(c.lan_terminal, c.table, c.business)), c.expected);
  }
}

class LanInvoiceRule : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = store::store_open_in_memory("company-1");
    ASSERT_TRUE(opened) << opened.error().text();
    workspace_ = std::make_unique<OpenWorkspace>(std::move(*opened));
    workspace_->lan_terminal = true;
    add_sale("credit-sale", "  POS credit ");
    add_sale("cash-sale", "POS receipt");
  }
  void add_sale(const std::string& id, const std::string& terms) {
    store::Store& store = *workspace_->store;
    std::string now = store::now_rfc3339_millis();
    auto inserted = store.connection().execute(
        "INSERT INTO sales_orders(id, company_id, created_at, updated_at, number, date, customer_id, customer, "
        "terms) VALUES (?1, ?2, ?3, ?3, ?1, '2026-01-01', 'c-1', 'Walk-in', ?4)",
        {id, store.company_id(), now, terms});
    ASSERT_TRUE(inserted) << inserted.error().message;
  }
  std::string check(const nlohmann::json& row, bool business = true,
                    LanInvoiceWriteForm form = LanInvoiceWriteForm::Row) {
    return outcome(check_lan_invoice_write(*workspace_, "invoices", row, business, form));
  }

  std::unique_ptr<OpenWorkspace> workspace_;
};

TEST_F(LanInvoiceRule, ATerminalWritesOnlyItsOwnCreditSaleInvoice) {
  const std::string refused(kLanInvoiceRefusal);
  struct Case {
    const char* what;
    nlohmann::json row;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"own credit sale", {{"id", "credit-sale-inv"}, {"sales_order_id", "credit-sale"}}, "pass"},
      {"explicit null deletion", {{"id", "credit-sale-inv"}, {"sales_order_id", "credit-sale"}, {"deleted_at", nullptr}},
       "pass"},
      {"deleted", {{"id", "credit-sale-inv"}, {"sales_order_id", "credit-sale"}, {"deleted_at", "2026-01-02"}},
       refused},
      {"other terms", {{"id", "cash-sale-inv"}, {"sales_order_id", "cash-sale"}}, refused},
      {"names another sale", {{"id", "credit-sale-inv"}, {"sales_order_id", "cash-sale"}}, refused},
      {"no such sale", {{"id", "ghost-inv"}, {"sales_order_id", "ghost"}}, refused},
      {"no -inv suffix", {{"id", "credit-sale"}, {"sales_order_id", "credit-sale"}}, refused},
      {"id is exactly -inv", {{"id", "-inv"}, {"sales_order_id", ""}}, refused},
      {"id not a text", {{"id", 7}, {"sales_order_id", "credit-sale"}}, refused},
      {"sale id not a text", {{"id", "credit-sale-inv"}}, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(check(c.row), c.expected);
  }
}

TEST_F(LanInvoiceRule, DeletionsAreRefusedAndOtherWritesPass) {
  nlohmann::json own = {{"id", "credit-sale-inv"}, {"sales_order_id", "credit-sale"}};
  EXPECT_EQ(check(own, true, LanInvoiceWriteForm::Delete), kLanInvoiceRefusal);
  nlohmann::json foreign = {{"id", "x"}};
  // Not a business write, not a terminal, not the invoices table: no rule.
  EXPECT_EQ(check(foreign, false), "pass");
  EXPECT_EQ(check(foreign, false, LanInvoiceWriteForm::Delete), "pass");
  EXPECT_EQ(outcome(check_lan_invoice_write(*workspace_, "invoices_archive", foreign, true, LanInvoiceWriteForm::Row)),
            "pass");
  workspace_->lan_terminal = false;
  EXPECT_EQ(check(foreign, true, LanInvoiceWriteForm::Delete), "pass");
}

}  // namespace
}  // namespace tovra::bridge
