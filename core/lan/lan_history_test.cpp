#include "core/lan/lan_history.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class LanHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  // `count` receipts of (company, client), one second apart from midnight of
  // the day `date`.
  void seed(const std::string& company, const std::string& client, int count, const char* prefix) {
    ASSERT_TRUE(find_lan_command_receipt(*store_, client, "probe"));
    Connection& connection = store_->connection();
    ASSERT_TRUE(connection.exec("BEGIN"));
    auto insert = connection.prepare("INSERT INTO lan_command_receipts VALUES(?1,?2,?3,'h',?4)");
    for (int i = 0; i < count; ++i) {
      const std::string created =
          fmt::format("{}T{:02}:{:02}:{:02}.000Z", prefix, i / 3600, (i / 60) % 60, i % 60);
      insert->reset().bind_all(company, client, fmt::format("c{:05}", i), created);
      ASSERT_TRUE(insert->run());
    }
    ASSERT_TRUE(connection.exec("COMMIT"));
  }
  std::int64_t receipts(const std::string& company, const std::string& client) {
    auto statement = store_->connection().prepare(
        "SELECT count(*) FROM lan_command_receipts WHERE company_id=?1 AND client_id=?2");
    statement->bind_all(company, client);
    EXPECT_TRUE(*statement->step());
    return statement->column_int64(0);
  }
  bool has(const std::string& command) {
    return *store_->connection().query_int64(
               "SELECT count(*) FROM lan_command_receipts WHERE company_id='co-1' AND client_id='till-a' AND "
               "command_id=?1",
               {command}) == 1;
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(LanHistory, TheFirstTillToSendASaleKeepsIt) {
  EXPECT_EQ(*lan_till_sale_client(*store_, "so-1"), std::nullopt);
  ASSERT_TRUE(record_lan_till_sale(*store_, "till-a", "so-1"));
  ASSERT_TRUE(record_lan_till_sale(*store_, "till-b", "so-1"));
  EXPECT_EQ(*lan_till_sale_client(*store_, "so-1"), "till-a");
}

TEST_F(LanHistory, HubSchemaVersionIsReadWithoutCreatingTheTable) {
  EXPECT_EQ(*hub_binding_schema_version(*store_, "hub-1"), std::nullopt);
  EXPECT_FALSE(*store_->connection().table_exists("lan_hub_schemas"));
  ASSERT_TRUE(record_lan_hub_schema(*store_, "hub-1", 40));
  ASSERT_TRUE(record_lan_hub_schema(*store_, "hub-1", 46));
  EXPECT_EQ(*hub_binding_schema_version(*store_, "hub-1"), 46);
  EXPECT_EQ(*hub_binding_schema_version(*store_, "hub-2"), std::nullopt);
}

TEST_F(LanHistory, ReceiptsAnswerTheirHashAndARepeatIsAConstraintError) {
  EXPECT_EQ(*find_lan_command_receipt(*store_, "till-a", "cmd-1"), std::nullopt);
  ASSERT_TRUE(record_lan_command_receipt(*store_, "till-a", "cmd-1", "hash-1", "2026-12-17T10:00:00.000Z"));
  EXPECT_EQ(*find_lan_command_receipt(*store_, "till-a", "cmd-1"), "hash-1");
  EXPECT_EQ(*find_lan_command_receipt(*store_, "till-b", "cmd-1"), std::nullopt);
  auto repeat = record_lan_command_receipt(*store_, "till-a", "cmd-1", "hash-2", "2026-12-17T10:00:01.000Z");
  ASSERT_FALSE(repeat);
  EXPECT_EQ(repeat.error().kind(), StoreError::Kind::Sqlite);
  // A created-at that is not RFC 3339 is stored and prunes nothing.
  ASSERT_TRUE(record_lan_command_receipt(*store_, "till-a", "cmd-2", "hash-2", "yesterday"));
  EXPECT_TRUE(has("cmd-2"));
}

TEST_F(LanHistory, PruningKeepsTheNewestFiveThousandOfOldReceipts) {
  seed("co-1", "till-a", 5001, "2024-01-01");
  seed("co-1", "till-b", 10, "2024-01-01");
  seed("co-2", "till-a", 10, "2024-01-01");
  ASSERT_TRUE(record_lan_command_receipt(*store_, "till-a", "new", "h", "2026-12-17T10:00:00.000Z"));
  EXPECT_EQ(receipts("co-1", "till-a"), 5000);
  EXPECT_FALSE(has("c00000"));
  EXPECT_FALSE(has("c00001"));
  EXPECT_TRUE(has("c00002"));
  EXPECT_TRUE(has("new"));
  EXPECT_EQ(receipts("co-1", "till-b"), 10);
  EXPECT_EQ(receipts("co-2", "till-a"), 10);
}

TEST_F(LanHistory, YoungReceiptsAreNeverPruned) {
  seed("co-1", "till-a", 6000, "2026-06-01");
  ASSERT_TRUE(record_lan_command_receipt(*store_, "till-a", "new", "h", "2026-12-17T10:00:00.000Z"));
  EXPECT_EQ(receipts("co-1", "till-a"), 6001);
  EXPECT_EQ(*prune_lan_command_receipts(*store_, "till-a", "2026-01-01T00:00:00.000Z"), std::nullopt);
}

TEST_F(LanHistory, TheWindowIsFourHundredDaysBeforeTheNewReceipt) {
  seed("co-1", "till-a", 5001, "2024-01-01");
  // 2025-02-04T00:00:00.500Z minus 400 days is 2024-01-01T00:00:00.500Z:
  // only the first receipt (00:00:00.000) is older, and it is beyond the
  // newest 5000 once the new one is in.
  ASSERT_TRUE(record_lan_command_receipt(*store_, "till-a", "new", "h", "2025-02-04T00:00:00.500Z"));
  EXPECT_EQ(receipts("co-1", "till-a"), 5001);
  EXPECT_FALSE(has("c00000"));
  EXPECT_TRUE(has("c00001"));
}

TEST(LateColumnDefaults, UnitFactorAndCostLots) {
  struct Case {
    json value;
    bool unit_factor;
    bool cost_lots;
  } cases[] = {
      {nullptr, true, true},
      {1, true, false},
      {1.0, true, false},
      {2, false, false},
      {"1", false, false},
      {true, false, false},
      {json::array(), false, true},
      {json::array({1}), false, false},
      {"", false, true},
      {"   ", false, true},
      {" [] ", false, true},
      {"[ ]", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unit_factor_is_default(c.value), c.unit_factor) << c.value.dump();
    EXPECT_EQ(cost_lots_is_default(c.value), c.cost_lots) << c.value.dump();
  }
}

}  // namespace
}  // namespace tovra::store
