#include "core/lan/hub_connection.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store/digest.h"

namespace tovra::lan {
namespace {

TEST(HubConnection, ReadsTheSixMembersAsText) {
  auto connection = parse_hub_connection(
      R"({"baseUrl":"https://10.0.0.2:8443#sha256=ab","companyId":"co-1","token":"t1","clientId":7,)"
      R"("expiresAt":"2026-01-01T00:00:00Z","serverName":null})");
  ASSERT_TRUE(connection) << connection.error().text();
  EXPECT_EQ(connection->base_url, "https://10.0.0.2:8443#sha256=ab");
  EXPECT_EQ(connection->company_id, "co-1");
  EXPECT_EQ(connection->token, "t1");
  EXPECT_EQ(connection->client_id, "7");
  EXPECT_EQ(connection->server_name, "");
}

TEST(HubConnection, RefusesTextsThatAreNotAConnection) {
  const std::string incomplete(kHubConnectionIncomplete);
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {R"({"baseUrl":"https://h","token":"  "})", incomplete},
      {R"({"token":"t"})", incomplete},
      {R"([1,2])", incomplete},
  };
  for (const Case& c : cases) {
    auto connection = parse_hub_connection(c.text);
    ASSERT_FALSE(connection) << c.text;
    EXPECT_EQ(connection.error().text(), c.error) << c.text;
  }
  auto not_json = parse_hub_connection("{nope");
  ASSERT_FALSE(not_json);
  EXPECT_FALSE(not_json.error().text().empty());
}

TEST(HubConnection, BindingKeyIsTheDigestOfFourMembersJoinedByNul) {
  HubConnection connection{"https://h:1", "co-1", "tok", "client-9", "later", "Hub"};
  using namespace std::string_literals;
  const std::string expected = store::sha256_hex("co-1\0https://h:1\0client-9\0tok"s);
  EXPECT_EQ(payload_digest(connection), expected);
  EXPECT_EQ(expected.size(), 64u);
  // Expiry and name are not part of the pairing's identity; a renewed token is.
  HubConnection renamed = connection;
  renamed.expires_at = "other";
  renamed.server_name = "";
  EXPECT_EQ(payload_digest(renamed), expected);
  HubConnection renewed = connection;
  renewed.token = "tok2";
  EXPECT_NE(payload_digest(renewed), expected);
}

}  // namespace
}  // namespace tovra::lan
