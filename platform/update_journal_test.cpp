#include "platform/update_journal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tovra::platform {
namespace {

// The strict reading is the applier's (update/src/state_test.cpp reads
// journals through it); this is the health gate's glance, which asks less.
TEST(UpdateJournalGlance, OnlyStateToBuildAndApplierCount) {
  const std::string applier = R"("applier":"/s/applier/tovra_update-3040")";
  const struct {
    std::string text;
    std::optional<std::string> answer;
  } cases[] = {
      {R"({"state":"awaitingHealth","toBuild":3040,)" + applier + "}", "/s/applier/tovra_update-3040"},
      {R"({"state":"swapping","toBuild":3040.9,)" + applier + "}", "/s/applier/tovra_update-3040"},
      {R"({"state":"done","toBuild":3040,)" + applier + "}", std::nullopt},
      {R"({"state":"AwaitingHealth","toBuild":3040})", std::nullopt},
      {R"({"state":1,"toBuild":3040})", std::nullopt},
      {R"({"toBuild":3040})", std::nullopt},
      {R"({"state":"awaitingHealth","toBuild":3041})", std::nullopt},
      {R"({"state":"awaitingHealth","toBuild":-3040})", std::nullopt},
      {R"({"state":"awaitingHealth","toBuild":"3040"})", std::nullopt},
      {R"({"state":"awaitingHealth"})", std::nullopt},
      {R"([{"state":"awaitingHealth","toBuild":3040}])", std::nullopt},
      {R"({"state":"awaitingHealth","toBuild":3040})", ""},
      {R"({"state":"awaitingHealth","toBuild":3040,"applier":{"b":1,"a":[2]}})", R"({"a":[2],"b":1})"},
      {R"({"state":"done","state":"awaitingHealth","toBuild":3040,"fromBuild":"x"})", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(unfinishedUpdateApplier(c.text, 3040), c.answer) << c.text;
  EXPECT_THROW(unfinishedUpdateApplier(R"({"state":"awaitingHe)", 3040), nlohmann::json::exception);
}

TEST(UpdateJournal, ReadsBackWhatItWrites) {
  UpdateJournal j;
  j.state = update_protocol::JournalState::rolledBack;
  j.fromBuild = 41;
  j.toBuild = 42;
  j.applier = "/s/tovra_update";
  j.errorCode = "health_timeout";
  j.updatedAt = 1700000000;
  const std::string text = renderUpdateJournal(j);
  auto back = parseUpdateJournal(text);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(back->state, j.state);
  EXPECT_EQ(back->errorCode, j.errorCode);
  EXPECT_EQ(back->detail, std::nullopt);
  EXPECT_EQ(renderUpdateJournal(*back), text);
  EXPECT_EQ(unfinishedUpdateApplier(text, 42), std::nullopt);
  j.state = update_protocol::JournalState::awaitingHealth;
  EXPECT_EQ(unfinishedUpdateApplier(renderUpdateJournal(j), 42), j.applier);
}

}  // namespace
}  // namespace tovra::platform
