#include "core/domain/authority/receipt_holds.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class ReceiptHolds : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  // The held receipts in replay order.
  std::vector<std::pair<std::string, std::string>> held() {
    std::vector<std::pair<std::string, std::string>> out;
    auto statement = store_->connection().prepare(
        "SELECT receipt_id, receipt_json FROM operation_receipt_holds WHERE company_id=?1 ORDER BY rowid");
    statement->bind(1, store_->company_id());
    while (*statement->step()) out.emplace_back(statement->column_text(0), statement->column_text(1));
    return out;
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(ReceiptHolds, HoldsKeepTheirArrivalOrderAndTheFirstText) {
  ASSERT_TRUE(hold_operation_receipt(*store_, json{{"id", "r-9"}, {"command", "future.op"}, {"b", 1}}));
  ASSERT_TRUE(hold_operation_receipt(*store_, json{{"id", "r-1"}, {"command", "future.op"}}));
  ASSERT_TRUE(hold_operation_receipt(*store_, json{{"id", "r-9"}, {"command", "changed"}}));
  EXPECT_EQ(held(), (std::vector<std::pair<std::string, std::string>>{
                        {"r-9", R"({"b":1,"command":"future.op","id":"r-9"})"},
                        {"r-1", R"({"command":"future.op","id":"r-1"})"}}));
}

TEST_F(ReceiptHolds, ReceiptsWithoutATextIdAreNotHeld) {
  ASSERT_TRUE(hold_operation_receipt(*store_, json{{"id", 42}, {"command", "x"}}));
  ASSERT_TRUE(hold_operation_receipt(*store_, json{{"command", "x"}}));
  EXPECT_TRUE(held().empty());
}

TEST_F(ReceiptHolds, AReceiptThatIsNotValidTextIsRefused) {
  auto refused = hold_operation_receipt(*store_, json{{"id", "r-1"}, {"note", std::string("\xFF\xFE")}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Invalid operation receipt.");
  EXPECT_TRUE(held().empty());
}

}  // namespace
}  // namespace tovra::store
