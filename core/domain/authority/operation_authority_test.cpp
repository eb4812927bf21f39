#include "core/domain/authority/operation_authority.h"

#include <gtest/gtest.h>

#include "core/store/authority_test_fixture.h"
#include "core/store/digest.h"
#include "core/store/stored_json.h"

namespace tovra::store {
namespace {

using test::AuthorityStoreTest;
using test::kHub;

using OperationAuthorityTest = AuthorityStoreTest;

TEST_F(OperationAuthorityTest, OnlyTheVerifiedOwningHubExecutes) {
  EXPECT_TRUE(require_owning_hub(store(), kHub).error().is_write_refused(
      "Only the verified owning hub can execute cloud commands."));
  struct Case {
    const char* identity;
    bool from_snapshot;
    const char* hub;
    bool passes;
  } cases[] = {
      {"hub-1", false, "hub-1", true},
      {"hub-1", true, "hub-1", false},
      {"hub-1", false, "HUB-1", false},
      {"hub-1", false, "hub-2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.identity) + (c.from_snapshot ? " snapshot " : " ") + c.hub);
    verify_hub(c.identity, c.from_snapshot);
    auto result = require_owning_hub(store(), c.hub);
    EXPECT_EQ(result.has_value(), c.passes);
    if (!c.passes) {
      EXPECT_TRUE(result.error().is_write_refused("Only the verified owning hub can execute cloud commands."));
    }
  }
}

TEST(OperationAuthorityHelpers, ScopeLocationOfAnAuthorityRow) {
  EXPECT_EQ(json_scope_location_id({{"scope_location_id", "loc-1"}}), "loc-1");
  for (const nlohmann::json& row : {nlohmann::json{{"scope_location_id", ""}}, nlohmann::json{{"scope_location_id", nullptr}},
                                    nlohmann::json{{"scope_location_id", 3}}, nlohmann::json::object()}) {
    EXPECT_EQ(json_scope_location_id(row), std::nullopt) << row.dump();
  }
}

TEST(OperationAuthorityHelpers, Cursors) {
  struct Case {
    const char* text;
    std::optional<Cursor> cursor;
  } cases[] = {
      {"12:345", Cursor{12, 345}}, {"+7:0", Cursor{7, 0}},  {"0:0", Cursor{0, 0}},
      {"7", std::nullopt},         {"7:", std::nullopt},    {":7", std::nullopt},
      {"7:-1", std::nullopt},      {"7:8:9", std::nullopt}, {"a:b", std::nullopt},
      {"9223372036854775808:1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(split_colon_fields(c.text), c.cursor) << c.text;
  EXPECT_LT(*split_colon_fields("12:99"), *split_colon_fields("13:0"));
}

TEST(OperationAuthorityHelpers, CommandPayloadCheck) {
  auto with_wire = [](const std::string& wire, std::optional<std::string> hash = std::nullopt) {
    return nlohmann::json{{"payload_wire", wire}, {"payload_hash", hash.value_or(sha256_hex(wire))}};
  };
  struct Case {
    nlohmann::json command;
    const char* message;
  } cases[] = {
      {nlohmann::json::object(), "The cloud command is incomplete."},
      {with_wire(""), "The cloud command is incomplete."},
      {with_wire("{}", ""), "The cloud command is incomplete."},
      {with_wire("{}", sha256_hex("{ }")), "The command payload does not match its hash."},
      {with_wire("{\"a\":", std::nullopt), "The command payload is unreadable."},
      {with_wire("[1]"), "The command payload must be an object."},
  };
  for (const Case& c : cases) {
    auto result = verify_command_payload(c.command);
    ASSERT_FALSE(result) << c.command.dump();
    EXPECT_TRUE(result.error().is_write_refused(c.message)) << result.error().text();
  }
  auto payload = verify_command_payload(with_wire(R"({"n":1})"));
  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload, (nlohmann::json{{"n", 1}}));
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tovra::store
