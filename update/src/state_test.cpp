#include "update/src/state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::read_text;
using testing::write_text;

void set_age(const fs::path& path, long seconds) {
  const timespec t[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), t, 0);
}

TEST(StateLock, HeldWhileFreshTakenOverWhenStale) {
  tovra::testing::TempDir tmp;
  const fs::path lock = tmp.path() / "applier.lock";
  // A lock is stale from 20 s on; the ages keep a second clear of that edge,
  // since whole-second times can tick between writing the age and judging it.
  for (const auto& [age, held] : std::vector<std::pair<long, bool>>{{18, true}, {21, false}, {-3600, false}}) {
    write_text(lock, "1");
    set_age(lock, age);
    auto taken = state_dir_lock(tmp.path());
    ASSERT_TRUE(taken);
    EXPECT_EQ(!taken->has_value(), held) << age;
    if (taken->has_value()) {
      EXPECT_EQ(read_text(lock), std::to_string(::getpid()));
    }
  }
  EXPECT_FALSE(fs::exists(lock));  // released when the holder went
}

TEST(StateLock, OneOfTwoAppliersWins) {
  tovra::testing::TempDir tmp;
  write_text(tmp.path() / "applier.lock", "1");
  set_age(tmp.path() / "applier.lock", 60);  // both judge the same stale lock
  std::vector<std::optional<StateLock>> held(8);
  std::vector<std::thread> threads;
  for (auto& slot : held) threads.emplace_back([&] { slot = std::move(*state_dir_lock(tmp.path())); });
  for (auto& t : threads) t.join();
  int winners = 0;
  for (auto& slot : held) winners += slot.has_value();
  EXPECT_EQ(winners, 1);
}

TEST(StateLock, StaleLockThatCannotBeRemoved) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  tovra::testing::TempDir tmp;
  const fs::path lock = tmp.path() / "applier.lock";
  write_text(lock, "1");
  set_age(lock, 60);
  fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto taken = state_dir_lock(tmp.path());
  fs::permissions(tmp.path(), fs::perms::owner_all);
  ASSERT_FALSE(taken);
  EXPECT_EQ(updater_error_code(taken.error()), "access_denied");
  EXPECT_TRUE(fmt_updater_error(taken.error()).starts_with("remove " + lock.string() + ": "));
}

Journal sample() {
  Journal j;
  j.state = JournalState::awaitingHealth;
  j.fromBuild = 41;
  j.toBuild = 42;
  j.toVersion = "1.5.0 \"β\"";
  j.installDir = "C:\\Apps\\Tovra";
  j.nextDir = "C:\\Apps\\Tovra.next";
  j.prevDir = "C:\\Apps\\Tovra.prev";
  j.executable = "tovra_app.exe";
  j.applier = "/state/tovra_update";
  return j;
}

TEST(Journal, WritesIndentedAndReadsBack) {
  tovra::testing::TempDir tmp;
  Journal j = sample();
  ASSERT_TRUE(write_journal(tmp.path(), j));
  EXPECT_GT(j.updatedAt, 1700000000u);
  const std::string text = read_text(tmp.path() / "journal.json");
  EXPECT_TRUE(text.starts_with("{\n  \"schema\": 1,\n  \"state\": \"awaitingHealth\",\n  \"fromBuild\": 41,\n")) << text;
  EXPECT_NE(text.find("\"installDir\": \"C:\\\\Apps\\\\Tovra\","), std::string::npos);
  EXPECT_NE(text.find("\"toVersion\": \"1.5.0 \\\"β\\\"\","), std::string::npos);
  EXPECT_EQ(text.find("errorCode"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n}"));
  auto back = read_journal(tmp.path());
  ASSERT_TRUE(back && *back);
  EXPECT_EQ((*back)->toVersion, j.toVersion);
  EXPECT_EQ((*back)->state, JournalState::awaitingHealth);

  j.state = JournalState::failed;
  j.errorCode = "pack";
  j.detail = "pack: not a patch pack";
  ASSERT_TRUE(write_journal(tmp.path(), j));
  EXPECT_NE(read_text(tmp.path() / "journal.json").find("\"detail\": \"pack: not a patch pack\",\n  \"updatedAt\""),
            std::string::npos);
}

TEST(Journal, ReadingRules) {
  tovra::testing::TempDir tmp;
  auto read_with = [&](const std::function<void(nlohmann::ordered_json&)>& change, std::string suffix = "") {
    Journal j = sample();
    auto o = nlohmann::ordered_json::parse(platform::renderUpdateJournal(j));
    change(o);
    write_text(tmp.path() / "journal.json", o.dump(2) + suffix);
    auto r = read_journal(tmp.path());
    return r ? std::string("ok") : fmt_updater_error(r.error());
  };
  EXPECT_EQ(read_with([](auto& o) { o["extra"] = {1, 2}; o["schema"] = 7; o["errorCode"] = nullptr; }, "\n\n"), "ok");
  EXPECT_EQ(read_with([](auto& o) { o.erase("updatedAt"); }), "swap: the journal is unreadable: missing field `updatedAt` at line 12 column 1");
  for (const auto& change : std::vector<std::function<void(nlohmann::ordered_json&)>>{
           [](auto& o) { o["state"] = "Done"; }, [](auto& o) { o["fromBuild"] = -1; }, [](auto& o) { o["toBuild"] = 3.5; }}) {
    EXPECT_TRUE(read_with(change).starts_with("swap: the journal is unreadable: ")) << read_with(change);
  }
  EXPECT_TRUE(read_with([](auto&) {}, "{}").starts_with("swap: the journal is unreadable: trailing characters"));
  fs::remove(tmp.path() / "journal.json");
  EXPECT_FALSE(read_journal(tmp.path())->has_value());
}

TEST(HealthFile, ClaimAndTrimmedReading) {
  tovra::testing::TempDir tmp;
  const fs::path health = tmp.path() / "state" / "health-42";
  auto claim = claim_file(health, "rollback");
  ASSERT_TRUE(claim);
  EXPECT_TRUE(claim->claimed);
  EXPECT_EQ(read_text(health), "rollback");
  claim = claim_file(health, "rollback");
  EXPECT_FALSE(claim->claimed);
  EXPECT_EQ(claim->existing, "rollback");

  write_text(health, " healthy\n");
  EXPECT_EQ(read_trimmed_text(health), "healthy");
  write_text(health, "");
  claim = claim_file(health, "rollback");
  EXPECT_FALSE(claim->claimed);
  EXPECT_EQ(claim->existing, "");
  write_text(health, "\xFF");
  EXPECT_FALSE(read_trimmed_text(health));
  EXPECT_EQ(health_file_path("/s", sample()), fs::path("/s/health-42"));
}

TEST(FailedBuilds, RecordedOnceAndRewritten) {
  tovra::testing::TempDir tmp;
  const fs::path file = tmp.path() / "failed-builds.json";
  ASSERT_TRUE(record_failed_build(tmp.path(), 3041));
  EXPECT_EQ(read_text(file), "[3041]");
  ASSERT_TRUE(record_failed_build(tmp.path(), 3045));
  ASSERT_TRUE(record_failed_build(tmp.path(), 3041));
  EXPECT_EQ(read_text(file), "[3041,3045]");
  write_text(file, "[3041, \"x\"]");
  EXPECT_TRUE(read_failed_builds(tmp.path()).empty());
  ASSERT_TRUE(record_failed_build(tmp.path(), 3045));
  EXPECT_EQ(read_text(file), "[3045]");
}

}  // namespace
}  // namespace tovra::update
