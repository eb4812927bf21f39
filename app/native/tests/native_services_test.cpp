// The conversions of the service wrappers, the policy proposal check, the
// desktop sign-in record and the product picture files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "app/native/entities/entity_codec.h"
#include "app/native/native_backup.h"
#include "app/native/native_desktop_activation.h"
#include "app/native/native_lan.h"
#include "app/native/native_media.h"
#include "app/native/native_policy_proposals.h"
#include "app/native/native_rehome.h"
#include "app/native/native_sync.h"
#include "testing/temp_dir.h"

namespace tovra::app::native {
namespace {

TEST(NativeLan, InactiveUsersReadsTheHubsListAndRefusesAnswersWithoutOne) {
  EXPECT_EQ(inactiveUsersFrom(nlohmann::json::parse(R"({"result": {"inactive": ["u1", 3, "u2"]}})")),
            (std::vector<std::string>{"u1", "u2"}));
  for (const char* answer : {R"({"result": {}})", R"({"result": []})", R"({"result": {"inactive": "u1"}})", "{}"}) {
    try {
      inactiveUsersFrom(nlohmann::json::parse(answer));
      ADD_FAILURE() << answer;
    } catch (const DecodingError& e) {
      EXPECT_STREQ(e.what(), "The hub did not say who is switched off.") << answer;
    }
  }
}

TEST(NativeLan, StatusAndReportsAreCopiedFieldByField) {
  bridge::LanHubStatus native{true, true, uint16_t{8443}, "till-1", {}, 2, "123456", std::nullopt, "ab:cd"};
  LanHubStatus status = lanHubStatusFrom(native);
  EXPECT_TRUE(status.running);
  EXPECT_EQ(status.port, uint16_t{8443});
  EXPECT_EQ(status.pairedClientCount, 2);
  EXPECT_EQ(status.primaryLanUrl(), std::nullopt);
  native.urls = {"https://192.168.1.5:8443", "https://10.0.0.2:8443"};
  EXPECT_EQ(lanHubStatusFrom(native).primaryLanUrl(), "https://192.168.1.5:8443");

  const LanDrain drain = lanDrainFrom(bridge::LanOutboxDrain{0, 4, {}});
  EXPECT_EQ(drain.sent, 0);
  EXPECT_TRUE(drain.refused.empty());
  const LanBootstrap boot = lanBootstrapFrom(bridge::LanBootstrapReport{"r9", true, 12, true, false, true, false});
  EXPECT_EQ(boot.revision, "r9");
  EXPECT_TRUE(boot.replenishment);
  EXPECT_TRUE(boot.tillEvents);
  EXPECT_FALSE(boot.activityEvents);
}

TEST(NativeSync, DeadlinesAreWholeSecondsOfAtLeastOne) {
  using std::chrono::microseconds;
  EXPECT_EQ(syncDeadlineSeconds(std::chrono::milliseconds(1500)), 1);
  EXPECT_EQ(syncDeadlineSeconds(microseconds(1)), 1);
  EXPECT_EQ(syncDeadlineSeconds(std::chrono::seconds(300)), 300);
  EXPECT_THROW(syncDeadlineSeconds(microseconds(0)), std::invalid_argument);
  EXPECT_THROW(syncDeadlineSeconds(microseconds(-5)), std::invalid_argument);
}

TEST(NativeSync, SummaryAndConflictTimesThatDoNotReadAreAbsent) {
  bridge::CloudSummaryView view{{{"products", 4, "2026-01-01T00:00:00Z"}}, 9, std::nullopt, 40, true, {{"customers", 2, {}}}};
  CloudSummary summary = cloudSummaryFrom(view);
  EXPECT_EQ(summary.lastUpdatedAt, std::nullopt);
  EXPECT_EQ(summary.records, 40);
  EXPECT_TRUE(summary.mergeSafe);
  ASSERT_EQ(summary.tables.size(), 1u);
  EXPECT_EQ(summary.tables[0].rows, 4);
  EXPECT_EQ(summary.populatedTables[0].table, "customers");
  view.lastChangeAt = "not a date";
  EXPECT_EQ(cloudSummaryFrom(view).lastUpdatedAt, std::nullopt);
  view.lastChangeAt = "2026-03-04T05:06:07.250+03:00";
  ASSERT_TRUE(cloudSummaryFrom(view).lastUpdatedAt.has_value());
  EXPECT_EQ(cloudSummaryFrom(view).lastUpdatedAt->toString(Qt::ISODateWithMs), "2026-03-04T02:06:07.250Z");

  const auto conflict = cloudConflictRecordFrom({"products", "p1", "garbage", 3, false, "Tea"});
  EXPECT_EQ(conflict.updatedAt, std::nullopt);
  EXPECT_TRUE(conflict.deleted);
  EXPECT_EQ(conflict.version, 3);
}

TEST(NativeSync, TheSyncTokenStaysOutOfTheSettingsValue) {
  const nlohmann::json sync = {{"tokenType", "Bearer"}, {"token", "secret"}, {"uploadEndpoint", "/u"}};
  EXPECT_EQ(syncSettingsWithoutToken(sync), (nlohmann::json{{"tokenType", "Bearer"}, {"uploadEndpoint", "/u"}}));
}

TEST(NativeBackup, EntriesAndRestoreSummariesConvert) {
  bridge::LocalBackupEntry entry{"/b/a.xkz", "a.xkz", 10, "yesterday", "Shop", std::nullopt, "1.2.0", 5, std::nullopt};
  LocalBackup backup = localBackupFrom(entry);
  EXPECT_EQ(backup.modifiedAt, std::nullopt);
  EXPECT_EQ(backup.createdAt, std::nullopt);
  EXPECT_EQ(backup.file, "a.xkz");
  EXPECT_EQ(backup.rows, 5);

  bridge::LocalRestoreSummary summary{{{{"ignored", 1}}, {{"products", 3}, {"customers", 2}, {"products", 4}}, 9}, 6};
  LocalRestore restore = localRestoreFrom(summary);
  EXPECT_EQ(restore.restored.counts,
            (std::vector<std::pair<std::string, int64_t>>{{"products", 4}, {"customers", 2}}));
  EXPECT_EQ(restore.restored.rows, 9);
  EXPECT_EQ(restore.files, 6);
}

TEST(NativeRehome, NothingStrandedIsAbsentNotAnEmptyPlan) {
  EXPECT_EQ(queueRepairFrom(std::nullopt).has_value(), false);
  auto plan = queueRepairFrom(bridge::QueueRepair{{{"old-co", 3}, {"other-co", 1}}, "new-co", 4});
  ASSERT_TRUE(plan.has_value());
  ASSERT_EQ(plan->stranded.size(), 2u);
  EXPECT_EQ(plan->stranded[1].companyId, "other-co");
  EXPECT_EQ(plan->changes, 4);
}

TEST(NativePolicyProposal, TheCheckAcceptsAWellFormedProposalAndRefusesTheRest) {
  const std::string key = "123e4567-E89B-12d3-a456-426614174000";
  const nlohmann::json document = {{"expected_version", 4}, {"rules", nlohmann::json::array()}};
  NativePolicyProposal ok("co-1", document, "https://cloud.example.com/", key, "u1");
  EXPECT_EQ(ok.expectedVersion(), 4);
  EXPECT_EQ(ok.submissionKey(), key);
  EXPECT_EQ(NativePolicyProposal::fromStored("co-1", "https://cloud.example.com", ok.bodyJson()).workspaceUserId(),
            "u1");

  struct Case {
    const char* name;
    std::string company;
    nlohmann::json document;
    std::string origin;
    std::string key;
    std::string user;
  };
  const Case refused[] = {
      {"key not a UUID", "co-1", document, "https://c.example", "not-a-uuid", "u1"},
      {"origin with a path", "co-1", document, "https://c.example/api", key, "u1"},
      {"origin with user info", "co-1", document, "https://me@c.example", key, "u1"},
      {"origin of another scheme", "co-1", document, "ftp://c.example", key, "u1"},
      {"empty company", "", document, "https://c.example", key, "u1"},
      {"company too long", std::string(201, 'c'), document, "https://c.example", key, "u1"},
      {"empty user", "co-1", document, "https://c.example", key, ""},
      {"negative version", "co-1", {{"expected_version", -1}, {"rules", nlohmann::json::array()}}, "https://c.example", key, "u1"},
      {"no rules", "co-1", {{"expected_version", 1}}, "https://c.example", key, "u1"},
      {"fractional version", "co-1", {{"expected_version", 1.5}, {"rules", nlohmann::json::array()}}, "https://c.example", key, "u1"},
  };
  for (const auto& c : refused) {
    try {
      NativePolicyProposal(c.company, c.document, c.origin, c.key, c.user);
      ADD_FAILURE() << c.name;
    } catch (const InvalidPolicyProposal& e) {
      EXPECT_STREQ(e.what(), "Invalid native policy proposal") << c.name;
    }
  }
}

TEST(DesktopConnectActivation, ReadsBothFormsAndRefusesMissingParts) {
  const auto answer = nlohmann::json::parse(R"({
    "company": {"id": "co", "name": "Duka", "currency": "KES"},
    "owner": {"id": "o1"}, "serverBaseUrl": "https://cloud.example/",
    "cloudSession": {"refreshToken": "r"}, "endpoints": {"upload": "u"}})");
  auto current = readDesktopConnectActivation(answer);
  EXPECT_EQ(current.form, 2);
  EXPECT_EQ(current.device, std::nullopt);
  EXPECT_EQ(current.storage, std::nullopt);
  EXPECT_EQ(current.companyName(), "Duka");
  EXPECT_EQ(current.ownerId(), "o1");
  EXPECT_THROW(current.timezone(), DecodingError);
  std::vector<std::string> keys;
  const auto currentJson = current.toJson();
  for (const auto& [k, v] : currentJson.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"company", "device", "owner", "cloudSession", "endpoints", "serverBaseUrl",
                                            "storage"}));

  auto older = answer;
  older.erase("cloudSession");
  older.erase("endpoints");
  older["sync"] = {{"token", "t"}};
  older["storage"] = "cloud";
  const auto legacy = readDesktopConnectActivation(older);
  EXPECT_EQ(legacy.form, 1);
  const auto json = legacy.toJson();
  EXPECT_TRUE(json.contains("sync"));
  EXPECT_FALSE(json.contains("device") || json.contains("cloudSession") || json.contains("endpoints"));

  auto numericStorage = answer;
  numericStorage["storage"] = 3;
  EXPECT_THROW(readDesktopConnectActivation(numericStorage), DecodingError);
  auto noOwner = answer;
  noOwner.erase("owner");
  EXPECT_THROW(readDesktopConnectActivation(noOwner), DecodingError);
  EXPECT_THROW(readDesktopConnectActivation(nlohmann::json("\xff")), DesktopConnectActivationException);
}

TEST(ProductPictures, OnlyBareNamesInsideTheMediaFolderAreRemoved) {
  tovra::testing::TempDir root;
  std::filesystem::create_directories(root.path() / "media");
  std::ofstream(root.path() / "media" / "pic-1.jpg") << "jpeg";
  std::ofstream(root.path() / "precious.sqlite") << "data";

  EXPECT_TRUE(removeProductPicture(root.path(), "pic-1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "media" / "pic-1.jpg"));
  EXPECT_FALSE(removeProductPicture(root.path(), "pic-1.jpg"));
  for (const char* id : {"../precious.sqlite", "..", "a/b", "a\\b", "", "/etc/passwd", "."}) {
    EXPECT_THROW(removeProductPicture(root.path(), id), std::invalid_argument) << id;
  }
  EXPECT_TRUE(std::filesystem::exists(root.path() / "precious.sqlite"));
}

}  // namespace
}  // namespace tovra::app::native
