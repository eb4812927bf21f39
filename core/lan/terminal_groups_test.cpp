#include "core/lan/terminal_groups.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class TerminalGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  static json origin() {
    return {{"version", 1}, {"terminalId", "t-1"}, {"registrationId", "r-1"}, {"authorityHubId", "hub-1"}};
  }
  static json marker(const std::string& group) {
    return {{"version", 1},
            {"id", group},
            {"salesOrderId", "so-" + group},
            {"terminalOrigin", origin()},
            {"createdAt", "2026-12-01T10:00:00.000Z"}};
  }
  static json parent(const std::string& group) {
    return {{"id", group},
            {"table", "sales_orders"},
            {"recordId", "so-" + group},
            {"payload", {{"id", "so-" + group}, {"total", 12.5}, {"__terminal_origin", origin()}}}};
  }
  StoreResult<void> apply(const std::string& group, const json& m, const json& p) {
    return apply_terminal_group(store_->connection(), store_->company_id(), group, m, p);
  }
  std::int64_t count(const char* sql) { return *store_->connection().query_int64(sql); }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(TerminalGroups, GroupsAreStoredOnceListedByIdAndLoadedWithoutProof) {
  EXPECT_TRUE(list_local_terminal_groups(*store_)->empty());
  ASSERT_TRUE(apply("g-2", marker("g-2"), parent("g-2")));
  ASSERT_TRUE(apply("g-1", marker("g-1"), parent("g-1")));
  ASSERT_TRUE(apply("g-1", marker("g-1"), parent("g-1")));
  EXPECT_EQ(*list_local_terminal_groups(*store_), (std::vector<json>{parent("g-1"), parent("g-2")}));
  auto loaded = load_local_terminal_group(*store_, "g-1");
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->original, parent("g-1"));
  EXPECT_EQ((*loaded)->proof, std::nullopt);
  EXPECT_EQ(*load_local_terminal_group(*store_, "g-9"), std::nullopt);

  json changed = parent("g-1");
  changed["payload"]["total"] = 13;
  EXPECT_EQ(apply("g-1", marker("g-1"), changed).error().text(), "TERMINAL_GROUP_IMMUTABLE");
}

TEST_F(TerminalGroups, MarkerAndParentAreChecked) {
  auto with = [](json value, const char* key, json v) {
    value[key] = std::move(v);
    return value;
  };
  json other_origin = parent("g-1");
  other_origin["payload"]["__terminal_origin"]["registrationId"] = "r-2";
  struct Case {
    const char* what;
    json marker;
    json parent;
    const char* text;
  } cases[] = {
      {"version 2", with(marker("g-1"), "version", 2), parent("g-1"), "TERMINAL_GROUP_INVALID"},
      {"version 1.0", with(marker("g-1"), "version", 1.0), parent("g-1"), "TERMINAL_GROUP_INVALID"},
      {"empty sale", with(marker("g-1"), "salesOrderId", ""), parent("g-1"), "TERMINAL_GROUP_INVALID"},
      {"no createdAt", with(marker("g-1"), "createdAt", nullptr), parent("g-1"), "TERMINAL_GROUP_INVALID"},
      {"origin version", with(marker("g-1"), "terminalOrigin", json{{"version", 2}}), parent("g-1"),
       "TERMINAL_GROUP_INVALID"},
      {"other table", marker("g-1"), with(parent("g-1"), "table", "invoices"),
       "TERMINAL_GROUP_PARENT_MISMATCH"},
      {"other record", marker("g-1"), with(parent("g-1"), "recordId", "so-x"),
       "TERMINAL_GROUP_PARENT_MISMATCH"},
      {"other id", marker("g-1"), with(parent("g-1"), "id", "g-2"), "TERMINAL_GROUP_PARENT_MISMATCH"},
      {"other origin", marker("g-1"), other_origin, "TERMINAL_GROUP_PARENT_MISMATCH"},
  };
  for (const Case& c : cases) {
    auto result = apply("g-1", c.marker, c.parent);
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error().text(), c.text) << c.what;
  }
  EXPECT_EQ(count("SELECT count(*) FROM local_terminal_groups"), 0);
}

TEST_F(TerminalGroups, ProofIsSetOnce) {
  EXPECT_EQ(set_terminal_group_proof(*store_, "g-1", json{{"a", 1}}).error().text(),
            "TERMINAL_GROUP_MISSING");
  ASSERT_TRUE(apply("g-1", marker("g-1"), parent("g-1")));
  ASSERT_TRUE(set_terminal_group_proof(*store_, "g-1", json::parse(R"({"hub":"h","seq":4})")));
  // Same values in another member order: the same proof, and no write.
  const auto before = store_->connection().changes();
  ASSERT_TRUE(set_terminal_group_proof(*store_, "g-1", json::parse(R"({"seq":4,"hub":"h"})")));
  EXPECT_EQ(store_->connection().changes(), before);
  EXPECT_EQ(set_terminal_group_proof(*store_, "g-1", json{{"hub", "h"}, {"seq", 5}}).error().text(),
            "TERMINAL_PROOF_IMMUTABLE");
  EXPECT_EQ((*load_local_terminal_group(*store_, "g-1"))->proof, json::parse(R"({"hub":"h","seq":4})"));
}

TEST_F(TerminalGroups, CustodyIsHeldByOnePeerWithOneOriginal) {
  EXPECT_FALSE(*check_terminal_custody(*store_, "g-1", "peer-a", parent("g-1")));
  ASSERT_TRUE(record_terminal_custody(*store_, "g-1", "peer-a", parent("g-1")));
  EXPECT_TRUE(*check_terminal_custody(*store_, "g-1", "peer-a", parent("g-1")));
  json changed = parent("g-1");
  changed["payload"]["total"] = 1;
  for (auto [peer, original] : {std::pair{"peer-b", parent("g-1")}, std::pair{"peer-a", changed}}) {
    auto result = check_terminal_custody(*store_, "g-1", peer, original);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "TERMINAL_CUSTODY_MISMATCH");
  }
  auto second = record_terminal_custody(*store_, "g-1", "peer-b", parent("g-1"));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind(), StoreError::Kind::Sqlite);
}

}  // namespace
}  // namespace tovra::store
