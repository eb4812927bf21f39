#pragma once
// Test fixture of the list engine: a real workspace file in a temporary
// folder, company "co1", with helpers to add sales orders and payments and to
// run list requests.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/store/activity.h"
#include "core/store/list_query/execute.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store::list_query::test {

using nlohmann::json;

struct Order {
  std::string id{};
  std::string number{};
  std::string date = "2024-05-01";
  std::string created_at = "2024-05-01T09:00:00Z";
  std::string customer = "Acme";
  std::string status = "open";
  std::string rep = "";
  std::string rep_id = "";
  double total = 100;
  double paid = 0;
  double invoiced = 0;
  std::string terms = "";
  std::string company = "co1";
  std::optional<std::string> deleted_at{};
};

struct Payment {
  std::string id{};
  std::string number{};
  std::optional<std::string> order_id{};
  double amount = 10;
  std::optional<std::string> invoice_id{};
  std::optional<std::string> allocations{};
  std::string date = "2024-05-01";
  std::string created_at = "2024-05-01T09:00:00Z";
  std::optional<std::string> lifecycle{};
};

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "workspace.db").string());
    ASSERT_TRUE(connection.has_value()) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co1"));
    // Test rows need not survive a power cut; this keeps each insert fast.
    ASSERT_TRUE(store().connection().exec("PRAGMA synchronous = OFF").has_value());
  }

  Store& store() { return *store_; }

  void add(const Order& o) {
    auto done = store().connection().execute(
        R"(INSERT INTO "sales_orders" ("id", "company_id", "created_at", "updated_at", "number", "date",
           "customer_id", "customer", "status", "sales_rep", "sales_rep_id", "terms", "total", "paid",
           "invoiced", "deleted_at") VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14))",
        {o.id, o.company, o.created_at, o.number.empty() ? o.id : o.number, o.date, o.customer, o.status, o.rep,
         o.rep_id, o.terms, o.total, o.paid, o.invoiced,
         o.deleted_at ? SqlValue(*o.deleted_at) : SqlValue(nullptr)});
    ASSERT_TRUE(done.has_value()) << done.error().message;
  }

  void add(const Payment& p) {
    auto opt = [](const std::optional<std::string>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); };
    auto done = store().connection().execute(
        R"(INSERT INTO "customer_payments" ("id", "company_id", "created_at", "updated_at", "number", "date",
           "customer_id", "customer", "invoice_id", "sales_order_id", "amount", "method", "reference",
           "allocations_json", "lifecycle_status") VALUES (?1, 'co1', ?2, ?2, ?3, ?4, 'c', 'c', ?5, ?6, ?7,
           'cash', '', ?8, ?9))",
        {p.id, p.created_at, p.number.empty() ? p.id : p.number, p.date, opt(p.invoice_id), opt(p.order_id),
         p.amount, opt(p.allocations), opt(p.lifecycle)});
    ASSERT_TRUE(done.has_value()) << done.error().message;
  }

  // Publishes a change of `table`, as a committed write does.
  void publish(const std::string& table) { store_publish_changes(store(), TableSet{table}); }

  json query(const json& request) {
    auto result = run_list_query(store(), request);
    EXPECT_TRUE(result.has_value()) << result.error();
    return result.value_or(json());
  }

  std::string error_of(const json& request) {
    auto result = run_list_query(store(), request);
    EXPECT_FALSE(result.has_value()) << request.dump();
    return result ? std::string() : result.error();
  }

  static std::vector<std::string> ids(const json& result) {
    std::vector<std::string> out;
    for (const auto& row : result.at("rows")) out.push_back(row.at("id").get<std::string>());
    return out;
  }

 private:
  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

}  // namespace tovra::store::list_query::test
