#include "app/features/cloud/sync_providers.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/shell/providers_records.h"

namespace tovra::app::features::cloud {
namespace {

TEST(CloudSyncSetup, ReadFromTheSettingsPayload) {
  const auto setup = [](const char* payload) { return cloudSyncSetupFromPayload(std::string(payload)); };
  EXPECT_FALSE(cloudSyncSetupFromPayload(std::nullopt));
  for (const char* none :
       {"", "{", "[]", "{}", R"({"sync":"x"})",
        R"({"sync":{"tokenType":"Bearer","token":" ","uploadEndpoint":"u","shapeBaseUrl":"s"}})",
        R"({"sync":{"tokenType":"Basic","token":"t","uploadEndpoint":"u","shapeBaseUrl":"s"}})",
        R"({"sync":{"tokenType":"Bearer","token":"t","shapeBaseUrl":"s"}})"}) {
    EXPECT_FALSE(setup(none)) << none;
  }
  auto full = setup(R"({"serverBaseUrl":"https://cloud.example","sync":{"tokenType":"Bearer","token":"t",
      "uploadEndpoint":"https://up.example/api/sync/upload","shapeBaseUrl":"https://shape.example",
      "pullEndpoint":"  /pull  ","summaryEndpoint":"/summary"}})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->statusEndpoint, "https://cloud.example/api/sync/status");
  EXPECT_EQ(full->pullEndpoint, "/pull");
  EXPECT_EQ(full->summaryEndpoint, "/summary");
  auto fallback = setup(R"({"sync":{"tokenType":"Bearer","token":"t","uploadEndpoint":"https://up.example/x",
      "shapeBaseUrl":"s","statusEndpoint":"/status","pullEndpoint":" "}})");
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->statusEndpoint, "https://up.example/status");
  EXPECT_FALSE(fallback->pullEndpoint);
}

TEST(CloudSyncSetup, TheShellSeesSyncSetUpExactlyWhileTheSettingsHoldIt) {
  const std::optional<std::string> linked =
      R"({"sync":{"tokenType":"Bearer","token":"t","uploadEndpoint":"u","shapeBaseUrl":"s"}})";
  const std::optional<std::string> unlinked = R"({"sync":{"tokenType":"Bearer"}})";
  for (const auto& [payload, setUp] : {std::pair{linked, true}, std::pair{unlinked, false}}) {
    native::SettingsEntity settings;
    settings.payload = payload;
    shell::ProviderContainer container(
        {cloudSyncSetUpBinding(),
         shell::overrideWithValue(shell::settingsProvider, std::optional<native::SettingsEntity>(settings))});
    auto subscription = container.listen(shell::cloudSyncSetUpProvider, [](const bool&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return container.read(shell::settingsProvider).hasValue(); }));
    EXPECT_EQ(container.read(shell::cloudSyncSetUpProvider), setUp) << *payload;
  }
  // Without the binding the shell takes cloud sync as not set up.
  shell::ProviderContainer unbound;
  EXPECT_FALSE(unbound.read(shell::cloudSyncSetUpProvider));
}

}  // namespace
}  // namespace tovra::app::features::cloud
