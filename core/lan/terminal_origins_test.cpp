#include "core/lan/terminal_origins.h"

#include <gtest/gtest.h>

#include "core/lan/terminal_registration.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

using nlohmann::json;

class TerminalOrigins : public ::testing::Test {
 protected:
  void SetUp() override { store_ = open("co-1"); }
  Store open(const std::string& company) {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    EXPECT_TRUE(connection) << connection.error().text();
    return store_new(std::move(*connection), company);
  }
  bool table_exists(const std::string& name) { return *store_->connection().table_exists(name); }
  std::string stored_body(std::string_view table, const std::string& id) {
    auto statement = store_->connection().prepare("SELECT body FROM " + std::string(table) +
                                                  " WHERE company_id='co-1' AND id=?1");
    statement->bind(1, id);
    EXPECT_TRUE(*statement->step());
    return statement->column_text(0);
  }
  static json terminal(json changes = json::object()) {
    json t = {
        {"id", "t-1"},      {"companyId", "co-1"}, {"registrationId", "reg-1"}, {"authorityHubId", "hub-1"},
        {"name", "Till 1"}, {"kind", "peer"}};
    t.update(changes);
    return t;
  }
  static json sale_origin(json changes = json::object()) {
    json s = {{"id", "so-1"},
              {"salesOrderId", "so-1"},
              {"companyId", "co-1"},
              {"terminalId", "t-1"},
              {"registrationId", "reg-1"},
              {"originHubId", "hub-1"},
              {"terminalName", "Till 1"},
              {"kind", "peer"}};
    s.update(changes);
    return s;
  }
  std::string refusal(std::string_view table, const json& fact) {
    auto result = apply_terminal_origin_facts(*store_, table, fact);
    return result ? std::string("accepted") : result.error().text();
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(TerminalOrigins, SupportFlagIsFalseWithoutATableAndFollowsItsSetting) {
  EXPECT_FALSE(local_terminal_supported(*store_));
  EXPECT_FALSE(table_exists("local_terminal_capability"));
  ASSERT_TRUE(set_local_terminal_supported(*store_, true));
  EXPECT_TRUE(local_terminal_supported(*store_));
  ASSERT_TRUE(set_local_terminal_supported(*store_, false));
  EXPECT_FALSE(local_terminal_supported(*store_));
  EXPECT_TRUE(table_exists("workspace_terminals"));
  EXPECT_TRUE(table_exists("sync_sale_origins"));
  EXPECT_TRUE(table_exists("local_terminal_assignments"));
}

TEST_F(TerminalOrigins, TerminalIsStoredSortedAndAnEqualRepeatChangesNothing) {
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  const std::string first = stored_body(kWorkspaceTerminals, "t-1");
  EXPECT_EQ(first, R"({"authorityHubId":"hub-1","companyId":"co-1","id":"t-1","kind":"peer","name":"Till 1",)"
                   R"("registrationId":"reg-1"})");
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  EXPECT_EQ(stored_body(kWorkspaceTerminals, "t-1"), first);
  auto facts = read_terminal_facts(*store_, kWorkspaceTerminals);
  ASSERT_TRUE(facts);
  ASSERT_EQ(facts->size(), 1u);
  EXPECT_EQ((*facts)[0], terminal());
}

TEST_F(TerminalOrigins, RefusalsOfTerminalFacts) {
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  struct Case {
    const char* what;
    std::string_view table;
    json fact;
    const char* text;
  } cases[] = {
      {"assignment table is no fact table", "local_terminal_assignments", terminal(),
       "Invalid terminal fact table"},
      {"name of spaces", kWorkspaceTerminals, terminal({{"id", "t-2"}, {"name", "   "}}),
       "TERMINAL_REGISTRATION_INVALID"},
      {"kind Hub", kWorkspaceTerminals, terminal({{"id", "t-2"}, {"kind", "Hub"}}),
       "TERMINAL_REGISTRATION_INVALID"},
      {"missing registration", kWorkspaceTerminals,
       json{{"id", "t-2"}, {"authorityHubId", "h"}, {"name", "n"}, {"kind", "hub"}, {"companyId", "co-1"}},
       "TERMINAL_REGISTRATION_INVALID"},
      {"not an object", kWorkspaceTerminals, json::array(), "TERMINAL_REGISTRATION_INVALID"},
      {"another company", kWorkspaceTerminals, terminal({{"id", "t-2"}, {"companyId", "co-2"}}),
       "TERMINAL_COMPANY_MISMATCH"},
      {"renamed", kWorkspaceTerminals, terminal({{"name", "Till One"}}), "TERMINAL_FACT_IMMUTABLE"},
      {"kind changed", kWorkspaceTerminals, terminal({{"kind", "hub"}}), "TERMINAL_FACT_IMMUTABLE"},
      {"registration changed", kWorkspaceTerminals, terminal({{"registrationId", "reg-2"}}),
       "TERMINAL_FACT_IMMUTABLE"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.table, c.fact), c.text) << c.what;
  auto facts = read_terminal_facts(*store_, kWorkspaceTerminals);
  ASSERT_EQ(facts->size(), 1u);
  EXPECT_EQ((*facts)[0], terminal());
  EXPECT_EQ(read_terminal_facts(*store_, "local_terminal_assignments").error().text(),
            "Invalid terminal fact table");
}

TEST_F(TerminalOrigins, DeviceIdIsSetOnceAndThenKept) {
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal({{"deviceId", "dev-1"}})), "accepted");
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal({{"deviceId", nullptr}})), "accepted");
  EXPECT_EQ((*load_terminal_fact(*store_, kWorkspaceTerminals, "t-1"))->at("deviceId"), "dev-1");
  EXPECT_EQ(refusal(kWorkspaceTerminals, terminal({{"deviceId", "dev-2"}})), "TERMINAL_FACT_IMMUTABLE");
  EXPECT_EQ((*load_terminal_fact(*store_, kWorkspaceTerminals, "t-1"))->at("deviceId"), "dev-1");
}

TEST_F(TerminalOrigins, SnakeCaseMembersAreStoredInCamelCaseAndCamelCaseWins) {
  json snake = terminal();
  snake.erase("registrationId");
  snake["registration_id"] = "reg-1";
  ASSERT_EQ(refusal(kWorkspaceTerminals, snake), "accepted");
  EXPECT_EQ(**load_terminal_fact(*store_, kWorkspaceTerminals, "t-1"), terminal());

  json both = terminal({{"id", "t-2"}, {"company_id", "co-other"}, {"authority_hub_id", "hub-other"}});
  ASSERT_EQ(refusal(kWorkspaceTerminals, both), "accepted");
  EXPECT_EQ(**load_terminal_fact(*store_, kWorkspaceTerminals, "t-2"), terminal({{"id", "t-2"}}));
}

TEST_F(TerminalOrigins, SaleOriginIsCheckedAgainstItsTerminal) {
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  struct Case {
    const char* what;
    json fact;
    const char* text;
  } cases[] = {
      {"id is not the sale", sale_origin({{"id", "so-2"}, {"terminalId", "unknown"}}),
       "TERMINAL_FACT_INVALID"},
      {"terminal not registered", sale_origin({{"terminalId", "t-9"}}), "TERMINAL_REGISTRATION_REQUIRED"},
      {"other origin hub", sale_origin({{"originHubId", "hub-2"}}), "TERMINAL_ASSIGNMENT_MISMATCH"},
      {"old registration", sale_origin({{"registrationId", "reg-0"}}), "TERMINAL_ASSIGNMENT_MISMATCH"},
      {"terminal name differs", sale_origin({{"terminalName", "Till 2"}}), "TERMINAL_FACT_INVALID"},
      {"kind differs", sale_origin({{"kind", "hub"}}), "TERMINAL_FACT_INVALID"},
      {"another company after the terminal checks", sale_origin({{"companyId", "co-2"}}),
       "TERMINAL_COMPANY_MISMATCH"},
      {"another company, bad terminal first", sale_origin({{"companyId", "co-2"}, {"terminalId", "t-9"}}),
       "TERMINAL_REGISTRATION_REQUIRED"},
      {"empty id", sale_origin({{"id", ""}, {"salesOrderId", ""}}), "TERMINAL_FACT_INVALID"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(kSyncSaleOrigins, c.fact), c.text) << c.what;
  EXPECT_TRUE(read_terminal_facts(*store_, kSyncSaleOrigins)->empty());

  ASSERT_EQ(refusal(kSyncSaleOrigins, sale_origin()), "accepted");
  ASSERT_EQ(
      refusal(kSyncSaleOrigins, sale_origin({{"acceptedByHubId", "hub-1"}, {"createdAt", "2026-01-01"}})),
      "accepted");
  ASSERT_EQ(refusal(kSyncSaleOrigins, sale_origin({{"acceptedByUserId", "u-1"}})), "accepted");
  EXPECT_EQ(
      **load_terminal_fact(*store_, kSyncSaleOrigins, "so-1"),
      sale_origin({{"acceptedByHubId", "hub-1"}, {"acceptedByUserId", "u-1"}, {"createdAt", "2026-01-01"}}));
  EXPECT_EQ(refusal(kSyncSaleOrigins, sale_origin({{"acceptedByHubId", "hub-2"}})),
            "TERMINAL_FACT_IMMUTABLE");
}

TEST_F(TerminalOrigins, OriginCheckNeedsExactlyTheFourMembersAndVersionOne) {
  ASSERT_EQ(refusal(kWorkspaceTerminals, terminal()), "accepted");
  const json origin = {
      {"version", 1}, {"terminalId", "t-1"}, {"registrationId", "reg-1"}, {"authorityHubId", "hub-1"}};
  auto resolved = resolve_terminal_origin(*store_, origin);
  ASSERT_TRUE(resolved) << resolved.error().text();
  EXPECT_EQ(*resolved, terminal());
  EXPECT_EQ(terminal_origin_from_json(terminal()), origin);

  json fifth = origin;
  fifth["extra"] = true;
  json decimal = origin;
  decimal["version"] = 1.0;
  json two = origin;
  two["version"] = 2;
  json numeric_id = origin;
  numeric_id["terminalId"] = 7;
  for (const json& bad : {fifth, decimal, two, numeric_id, json("t-1")}) {
    auto result = resolve_terminal_origin(*store_, bad);
    ASSERT_FALSE(result) << bad.dump();
    EXPECT_EQ(result.error().text(), "TERMINAL_ORIGIN_INVALID") << bad.dump();
  }
}

TEST_F(TerminalOrigins, AssignmentsAndRegistration) {
  EXPECT_EQ(*local_terminal_assignment(*store_, "hub-1", "self"), std::nullopt);

  auto own = register_workspace_terminal(*store_, "hub-1", "self", "Front till", "hub");
  ASSERT_TRUE(own) << own.error().text();
  EXPECT_EQ(own->at("kind"), "hub");
  EXPECT_EQ(own->at("companyId"), "co-1");
  EXPECT_FALSE(own->contains("deviceId"));
  EXPECT_EQ(*local_terminal_assignment(*store_, "hub-1", "self"), *own);
  // Registering the same scope again keeps its terminal.
  EXPECT_EQ(*register_workspace_terminal(*store_, "hub-1", "self", "Front till", "hub"), *own);
  EXPECT_TRUE(resolve_terminal_origin(*store_, terminal_origin_from_json(*own)));

  auto peer = register_terminal(*store_, "hub-1", "p-7", "Back till", "peer", std::string("  dev-7 "));
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->at("deviceId"), "dev-7");
  auto hub_device = register_terminal(*store_, "hub-1", "p-8", "Till 8", "peer", std::string("hub-1"));
  EXPECT_FALSE(hub_device->contains("deviceId"));

  for (auto [hub, kind] : {std::pair{"", "hub"}, std::pair{"hub-1", "till"}}) {
    auto refused = register_workspace_terminal(*store_, hub, "x", "X", kind);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "TERMINAL_HUB_REQUIRED");
  }

  // An assignment to a terminal without a record answers none.
  ASSERT_TRUE(store_->connection().execute(
      "INSERT INTO local_terminal_assignments VALUES('co-1','peer/p-1','gone')"));
  EXPECT_EQ(*peer_terminal_assignment(*store_, "p-1"), std::nullopt);
}

TEST_F(TerminalOrigins, WritesAreReportedAsTableChanges) {
  ASSERT_TRUE(apply_terminal_origin_facts(*store_, kWorkspaceTerminals, terminal()));
  EXPECT_EQ(store_table_change_count(*store_, "workspace_terminals"), 1u);
}

TEST_F(TerminalOrigins, FactsOfAnotherCompanyAreNotSeen) {
  ASSERT_TRUE(apply_terminal_origin_facts(*store_, kWorkspaceTerminals, terminal()));
  store_.reset();
  Store other = open("co-2");
  EXPECT_TRUE(read_terminal_facts(other, kWorkspaceTerminals)->empty());
  EXPECT_EQ(*load_terminal_fact(other, kWorkspaceTerminals, "t-1"), std::nullopt);
}

}  // namespace
}  // namespace tovra::store
