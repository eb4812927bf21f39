#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/store/list_query/instance_registry.h"
#include "core/store/list_query/list_fixture.h"

namespace tovra::store::list_query::test {
namespace {

std::string request(const std::string& instance, const json& token) {
  return json{{"list", "order_payments"}, {"instance", instance}, {"token", token}, {"want", json::object()}}.dump();
}

// Requests queued behind a slow query: all are accepted (tokens recorded on
// the calling thread) before the workspace thread answers any of them.
TEST_F(ListFixture, OnlyTheNewestTokenOfAnInstanceRuns) {
  const std::uint64_t handle = 101;
  OpenListHandle open(handle);
  std::vector<ListRequest> queued;
  for (int token : {1, 2, 3}) queued.push_back(accept_list_request(handle, request("orders", token)).value());
  std::vector<json> answers;
  for (const auto& r : queued) answers.push_back(json::parse(answer_list_request(store(), handle, r).value()));
  EXPECT_EQ(answers[0], json({{"stale", true}, {"token", 1}}));
  EXPECT_EQ(answers[1], json({{"stale", true}, {"token", 2}}));
  EXPECT_EQ(answers[2], json({{"generation", 0}, {"token", 3}}));
  // A repeat of the newest token runs; the same instance under another
  // handle is another instance.
  EXPECT_FALSE(answer_list_request(store(), handle, queued[2])->contains("stale"));
  OpenListHandle other(handle + 1);
  EXPECT_FALSE(list_token_is_stale(handle + 1, "orders", 0));
  EXPECT_TRUE(list_token_is_stale(handle, "orders", 2));

  forget_list_instance(handle, "orders");
  auto after_forget = accept_list_request(handle, request("orders", 1)).value();
  EXPECT_EQ(json::parse(answer_list_request(store(), handle, after_forget).value())["token"], 1);
}

TEST_F(ListFixture, TokensThatAreNotCountsAreEchoedButNeverRegistered) {
  const std::uint64_t handle = 102;
  OpenListHandle open(handle);
  accept_list_request(handle, request("grid", 9)).value();
  for (const json& token : {json(-1), json(2.5), json("7")}) {
    auto accepted = accept_list_request(handle, request("other", token)).value();
    EXPECT_FALSE(accepted.instance_token.has_value()) << token.dump();
    EXPECT_EQ(json::parse(answer_list_request(store(), handle, accepted).value())["token"], token);
  }
  EXPECT_FALSE(list_token_is_stale(handle, "other", 0));
}

TEST_F(ListFixture, UnreadableRequestsRecordNothing) {
  const std::uint64_t handle = 103;
  OpenListHandle open(handle);
  EXPECT_FALSE(accept_list_request(handle, R"({"instance": "x", "token": 5,)").has_value());
  EXPECT_FALSE(list_token_is_stale(handle, "x", 0));
  auto array = accept_list_request(handle, "[1]").value();
  EXPECT_EQ(answer_list_request(store(), handle, array).error(), "the request names no list");
}

TEST(ListInstances, LiveOnlyWhileAWorkspaceIsOpenUnderTheirHandle) {
  const std::uint64_t handle = 104;
  ListInstanceRegistry& registry = list_instance_registry();
  auto names = [&] { return registry.instance_count(handle); };
  const std::string not_open = workspace_not_open_text(static_cast<std::int64_t>(handle));

  // No workspace under the handle: a name is refused and nothing is kept; a
  // request without an instance passes on to its job.
  auto refused = accept_list_request(handle, request("orders", 1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), not_open);
  EXPECT_TRUE(accept_list_request(handle, R"({"list":"order_payments"})"));
  EXPECT_EQ(names(), 0u);

  std::optional<OpenListHandle> open(handle);
  const int many = 50'000;
  for (int i = 0; i < many; ++i)
    ASSERT_TRUE(accept_list_request(handle, request("grid-" + std::to_string(i), 1)));
  EXPECT_EQ(names(), static_cast<std::size_t>(many));
  {
    // A second registry opening and closing the same handle (tests run
    // private ones) leaves the first one's names.
    OpenListHandle second(handle);
    OpenListHandle moved(std::move(second));
  }
  EXPECT_EQ(names(), static_cast<std::size_t>(many));
  EXPECT_TRUE(list_token_is_stale(handle, "grid-7", 0));

  // The close drops every name of the handle and none of another's.
  OpenListHandle neighbour(handle + 1);
  ASSERT_TRUE(accept_list_request(handle + 1, request("orders", 3)));
  open.reset();
  EXPECT_EQ(names(), 0u);
  EXPECT_FALSE(list_token_is_stale(handle, "grid-7", 0));
  EXPECT_TRUE(list_token_is_stale(handle + 1, "orders", 2));
  EXPECT_EQ(accept_list_request(handle, request("orders", 1)).error(), not_open);

  // Handles at the ends of the range hold no names and never reach others.
  EXPECT_EQ(registry.instance_count(std::numeric_limits<std::uint64_t>::max()), 0u);
  EXPECT_EQ(accept_list_request(std::numeric_limits<std::uint64_t>::max(), request("orders", 1)).error(),
            workspace_not_open_text(-1));
}

}  // namespace
}  // namespace tovra::store::list_query::test
