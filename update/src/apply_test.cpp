// apply, commit, rollback and resume with real folders, the real system
// operations and the fake app; timings are short.
#include "update/src/apply.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <gtest/gtest.h>

#include <thread>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::read_text;
using testing::Scenario;
using testing::write_text;
using Kind = ApplyOutcome::Kind;

ApplyOutcome outcome(Kind kind) { return {kind, {}}; }

TrustedKeyMap test_keys() { return *trusted_release_keys(testing::test_release_keys()); }

class Apply : public ::testing::Test {
 protected:
  tovra::testing::TempDir tmp;
  LinuxSystemOps ops{tmp.path() / "autostart"};
  std::vector<std::unique_ptr<Scenario>> scenarios;

  Scenario& scenario(const std::string& verdict) {
    scenarios.push_back(std::make_unique<Scenario>(tmp.path() / std::to_string(scenarios.size()), verdict));
    scenarios.back()->stage();
    return *scenarios.back();
  }
  void TearDown() override {
    for (auto& s : scenarios) s->end_fake_apps();
  }
  Journal journal(const Scenario& s) { return **read_journal(s.state); }
  bool run_once_present() { return fs::exists(ops.autostart_file()); }
};

TEST_F(Apply, HealthyNewBuildIsCommitted) {
  Scenario& s = scenario("healthy");
  auto result = apply_update(s.request(testing::short_timings()), test_keys(), ops);
  ASSERT_TRUE(result) << fmt_updater_error(result.error());
  EXPECT_EQ(*result, outcome(Kind::Updated));
  EXPECT_EQ(s.installed_build(), 42u);
  EXPECT_FALSE(fs::exists(s.prev));
  EXPECT_FALSE(fs::exists(s.state / "applier.lock"));
  EXPECT_FALSE(run_once_present());
  const Journal j = journal(s);
  EXPECT_EQ(j.state, JournalState::done);
  EXPECT_EQ(j.toBuild, 42u);
  EXPECT_FALSE(j.errorCode);
  EXPECT_EQ(s.launches(), (std::vector<std::uint64_t>{42}));
}

TEST_F(Apply, UnconfirmedNewBuildIsRolledBack) {
  // verdict of the new build -> what the health file holds at the end
  const std::vector<std::pair<std::string, std::string>> cases{
      {"rollback", "rollback"},  // says rollback and keeps running until the deadline
      {"silent", "rollback"},    // never answers
      {"exit", "rollback"},      // ends at once without a word
      {"empty", "rollback"},     // creates the file and never writes its word
  };
  for (const auto& [verdict, health] : cases) {
    SCOPED_TRACE(verdict);
    Scenario& s = scenario(verdict);
    auto result = apply_update(s.request(testing::short_timings()), test_keys(), ops);
    ASSERT_TRUE(result) << fmt_updater_error(result.error());
    EXPECT_EQ(*result, outcome(Kind::RolledBack));
    EXPECT_EQ(s.installed_build(), 41u);
    EXPECT_FALSE(fs::exists(s.prev));
    EXPECT_FALSE(fs::exists(s.failed));
    EXPECT_FALSE(run_once_present());
    EXPECT_EQ(read_text(s.state / "health-42"), health);
    EXPECT_EQ(read_text(s.state / "failed-builds.json"), "[42]");
    const Journal j = journal(s);
    EXPECT_EQ(j.state, JournalState::rolledBack);
    EXPECT_EQ(j.errorCode, "health_timeout");
    EXPECT_EQ(s.launches_after(2), (std::vector<std::uint64_t>{42, 41}));
  }
}

TEST_F(Apply, RefusedReleaseChangesNothing) {
  const TrustedKeyMap keys = test_keys();
  struct Case {
    std::string name;
    std::function<void(Scenario&)> spoil;
    std::string code;
  };
  auto signature_value = [](Scenario& s) {
    auto env = nlohmann::json::parse(read_text(s.release / "files.json.sig"));
    return *decode_base64_strict(env["value"].get<std::string>());
  };
  auto set_signature = [](Scenario& s, const std::string& sig) {
    auto env = nlohmann::json::parse(read_text(s.release / "files.json.sig"));
    env["value"] = testing::base64(reinterpret_cast<const unsigned char*>(sig.data()), sig.size());
    write_text(s.release / "files.json.sig", env.dump());
  };
  const std::vector<Case> cases{
      {"tampered manifest",
       [](Scenario& s) { write_text(s.release / "files.json", read_text(s.release / "files.json") + " "); },
       "signature"},
      {"wrong key id",
       [](Scenario& s) {
         write_text(s.release / "files.json.sig", testing::sign_manifest(read_text(s.release / "files.json"),
                                                                          "release-ffffffffffffffffffffffff"));
       },
       "signature"},
      {"S not below L",
       [&](Scenario& s) {
         // S + L verifies under a lax check but is not canonical.
         std::string sig = signature_value(s);
         static const unsigned char L[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                             0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                             0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
         unsigned carry = 0;
         for (int i = 0; i < 32; ++i) {
           const unsigned v = static_cast<unsigned char>(sig[32 + i]) + L[i] + carry;
           sig[32 + i] = static_cast<char>(v & 0xFF);
           carry = v >> 8;
         }
         set_signature(s, sig);
       },
       "signature"},
      {"small-order R",
       [&](Scenario& s) {
         std::string sig = signature_value(s);
         sig.replace(0, 32, std::string(32, '\0'));
         sig[0] = 1;  // the neutral point
         set_signature(s, sig);
       },
       "signature"},
      {"wrong hash in the next folder",
       [](Scenario& s) { write_text(s.next / "readme.txt", "changed after staging\n"); }, "mismatch"},
      {"not newer", [](Scenario& s) { s.old_build.number = 42; }, "manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario& s = scenario("healthy");
    c.spoil(s);
    ApplyRequest request = s.request(testing::short_timings());
    request.from_build = s.old_build.number;
    const auto before = testing::read_text(s.next / "lib" / "core.bin");
    auto result = apply_update(request, keys, ops);
    ASSERT_TRUE(result) << fmt_updater_error(result.error());
    EXPECT_EQ(*result, ApplyOutcome::untouched(c.code));
    EXPECT_EQ(s.installed_build(), 41u);
    EXPECT_EQ(testing::read_text(s.next / "lib" / "core.bin"), before);
    EXPECT_FALSE(fs::exists(s.prev));
    EXPECT_FALSE(fs::exists(s.state / "failed-builds.json"));
    EXPECT_FALSE(run_once_present());
    const Journal j = journal(s);
    EXPECT_EQ(j.state, JournalState::failed);
    EXPECT_EQ(j.errorCode, c.code);
    EXPECT_EQ(j.toBuild, 0u);
    EXPECT_EQ(j.executable, "tovra_app");
    EXPECT_EQ(s.launches_after(1), (std::vector<std::uint64_t>{41}));  // the old build is started again
  }
}

TEST_F(Apply, SecondApplierIsBusyWhileTheLockIsFresh) {
  Scenario& s = scenario("healthy");
  write_text(s.state / "applier.lock", "12345");
  auto result = apply_update(s.request(testing::short_timings()), test_keys(), ops);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, outcome(Kind::Busy));
  EXPECT_EQ(read_text(s.state / "applier.lock"), "12345");
  EXPECT_FALSE(fs::exists(s.state / "journal.json"));
  EXPECT_EQ(s.installed_build(), 41u);
}

// Verification of a large release can take longer than the lock's 20 s: the
// heartbeat must go on while files are hashed.
TEST_F(Apply, LockHeartbeatGoesOnDuringVerification) {
  Scenario& s = scenario("healthy");
  const fs::path slow = s.next / "lib" / "core.bin";
  fs::remove(slow);
  ASSERT_EQ(::mkfifo(slow.c_str(), 0644), 0);
  const fs::path lock = s.state / "applier.lock";
  std::optional<Result<ApplyOutcome>> result;
  std::thread applier([&] { result = apply_update(s.request(testing::short_timings()), test_keys(), ops); });
  const int fd = ::open(slow.c_str(), O_WRONLY);  // waits until verification opens it
  ASSERT_GE(fd, 0);
  const std::string chunk(65536, 'x');
  ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), 65536);
  // Make the heartbeat look an hour old; only a refresh makes it young again.
  const timespec old_times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), old_times, 0), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), 65536);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_LT(::time(nullptr) - st.st_mtime, 10);
  ::close(fd);
  applier.join();
  ASSERT_TRUE(result && *result);
  EXPECT_EQ(**result, ApplyOutcome::untouched("mismatch"));
}

// A failing system: every rename of the swap fails.
class RenameFails : public LinuxSystemOps {
 public:
  using LinuxSystemOps::LinuxSystemOps;
  std::function<bool(const fs::path&, const fs::path&)> refuse;
  std::error_code op_rename(const fs::path& from, const fs::path& to) override {
    if (refuse && refuse(from, to)) return std::make_error_code(std::errc::permission_denied);
    return LinuxSystemOps::op_rename(from, to);
  }
};

TEST_F(Apply, OldBuildNotPutBackStaysResumable) {
  Scenario& s = scenario("healthy");
  RenameFails failing(tmp.path() / "autostart");
  failing.refuse = [&](const fs::path&, const fs::path& to) { return to == s.install; };
  auto result = apply_update(s.request(testing::short_timings()), test_keys(), failing);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, ApplyOutcome::untouched("swap"));
  EXPECT_FALSE(fs::exists(s.install));
  Journal j = journal(s);
  EXPECT_EQ(j.state, JournalState::swapping);
  EXPECT_EQ(j.errorCode, "swap");
  EXPECT_NE(j.detail->find("; the old one was not put back"), std::string::npos);
  EXPECT_TRUE(run_once_present());

  auto resumed = resume_update(s.state, testing::short_timings(), ops);
  ASSERT_TRUE(resumed) << fmt_updater_error(resumed.error());
  EXPECT_EQ(*resumed, outcome(Kind::Updated));
  EXPECT_EQ(s.installed_build(), 42u);
  EXPECT_EQ(journal(s).state, JournalState::done);
}

TEST_F(Apply, NewBuildThatCannotMoveInIsSwappedBack) {
  Scenario& s = scenario("healthy");
  RenameFails failing(tmp.path() / "autostart");
  failing.refuse = [&](const fs::path& from, const fs::path& to) { return from == s.next && to == s.install; };
  auto result = apply_update(s.request(testing::short_timings()), test_keys(), failing);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, ApplyOutcome::untouched("swap"));
  EXPECT_EQ(s.installed_build(), 41u);
  EXPECT_TRUE(fs::exists(s.next));
  const Journal j = journal(s);
  EXPECT_EQ(j.state, JournalState::failed);
  EXPECT_EQ(j.detail->rfind("swap: the new folder could not be moved into place (", 0), 0u);
  EXPECT_TRUE(j.detail->ends_with("; the old one was put back"));
  EXPECT_FALSE(run_once_present());
  EXPECT_EQ(s.launches_after(1), (std::vector<std::uint64_t>{41}));
}

TEST_F(Apply, RollbackBlockedIsPendingAndRetriedByResume) {
  Scenario& s = scenario("silent");
  RenameFails failing(tmp.path() / "autostart");
  failing.refuse = [&](const fs::path& from, const fs::path&) { return from == s.install; };
  // Let the swap through, then refuse moving the new build aside.
  int install_moves = 0;
  failing.refuse = [&](const fs::path& from, const fs::path&) { return from == s.install && ++install_moves > 1; };
  auto result = apply_update(s.request(testing::short_timings()), test_keys(), failing);
  ASSERT_TRUE(result) << fmt_updater_error(result.error());
  EXPECT_EQ(*result, outcome(Kind::RollbackPending));
  Journal j = journal(s);
  EXPECT_EQ(j.state, JournalState::awaitingHealth);
  EXPECT_EQ(j.errorCode, "rollback_blocked");
  EXPECT_TRUE(run_once_present());
  EXPECT_EQ(s.installed_build(), 42u);

  auto resumed = resume_update(s.state, testing::short_timings(), ops);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(*resumed, outcome(Kind::RolledBack));
  EXPECT_EQ(s.installed_build(), 41u);
  EXPECT_EQ(journal(s).detail, j.detail);  // the blocked rollback's detail stays
}

class Resume : public Apply {
 protected:
  // A scenario whose journal says `state`, with the folders as given.
  Scenario& prepared(JournalState state, bool install, bool prev, bool next, const char* health = nullptr) {
    Scenario& s = scenario("healthy");
    Journal j = build_journal(s.request(testing::short_timings()), nullptr);
    j.toBuild = 42;
    j.executable = "tovra_app";
    j.state = state;
    EXPECT_TRUE(write_journal(s.state, j));
    // The old build goes to prev, and the new one takes its place when both exist.
    if (prev) fs::rename(s.install, s.prev);
    if (prev && install) fs::rename(s.next, s.install);
    if (next && !fs::exists(s.next)) write_text(s.next / "readme.txt", "left over");
    if (!next) fs::remove_all(s.next);
    if (health != nullptr) write_text(s.state / "health-42", health);
    return s;
  }
};

TEST_F(Resume, TakesUpWhatTheJournalSays) {
  using S = JournalState;
  struct Case {
    const char* name;
    S state;
    bool install, prev, next;
    const char* health;
    ApplyOutcome outcome;
    std::uint64_t installed;
    S after;
  };
  const std::vector<Case> cases{
      {"swap complete", S::swapping, true, true, false, nullptr, {Kind::Updated, {}}, 42, S::done},
      {"new build not yet moved in", S::swapping, false, true, true, nullptr, {Kind::Updated, {}}, 42, S::done},
      {"new build gone", S::swapping, false, true, false, nullptr, ApplyOutcome::untouched("interrupted"), 41, S::failed},
      {"swap not begun", S::swapping, true, false, true, nullptr, ApplyOutcome::untouched("interrupted"), 41, S::failed},
      {"all three present", S::swapping, true, true, true, nullptr, ApplyOutcome::untouched("interrupted"), 42, S::failed},
      {"healthy already", S::awaitingHealth, true, true, false, "healthy", {Kind::Updated, {}}, 42, S::done},
      {"rollback word", S::awaitingHealth, true, true, false, "rollback", {Kind::RolledBack, {}}, 41, S::rolledBack},
      {"finished", S::done, true, false, false, nullptr, ApplyOutcome::untouched("already_finished"), 41, S::done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario& s = prepared(c.state, c.install, c.prev, c.next, c.health);
    auto result = resume_update(s.state, testing::short_timings(), ops);
    ASSERT_TRUE(result) << fmt_updater_error(result.error());
    EXPECT_EQ(*result, c.outcome);
    EXPECT_EQ(s.installed_build(), c.installed);
    EXPECT_EQ(journal(s).state, c.after);
    EXPECT_FALSE(fs::exists(s.state / "applier.lock"));
  }
}

TEST_F(Resume, RollbackCutShortPutsThePreviousBuildBack) {
  // The rollback had moved the new build aside and stopped: no install folder.
  Scenario& s = prepared(JournalState::awaitingHealth, true, true, false, "rollback");
  fs::rename(s.install, s.failed);
  auto result = resume_update(s.state, testing::short_timings(), ops);
  ASSERT_TRUE(result) << fmt_updater_error(result.error());
  EXPECT_EQ(*result, outcome(Kind::RolledBack));
  EXPECT_EQ(s.installed_build(), 41u);
  EXPECT_FALSE(fs::exists(s.failed));
  EXPECT_EQ(s.launches_after(1), (std::vector<std::uint64_t>{41}));
}

TEST_F(Resume, RefusesAJournalNamingOtherFolders) {
  const std::vector<std::function<void(Journal&)>> spoil{
      [](Journal& j) { j.prevDir = "/etc"; },
      [](Journal& j) { j.nextDir = j.installDir + ".nxt"; },
      [](Journal& j) { j.executable = "../../bin/sh"; },
      [](Journal& j) {
        j.installDir = "relative/app";
        j.nextDir = "relative/app.next";
        j.prevDir = "relative/app.prev";
      },
  };
  for (const auto& change : spoil) {
    Scenario& s = prepared(JournalState::swapping, false, true, true);
    Journal j = journal(s);
    change(j);
    ASSERT_TRUE(write_journal(s.state, j));
    auto result = resume_update(s.state, testing::short_timings(), ops);
    ASSERT_FALSE(result);
    EXPECT_EQ(updater_error_code(result.error()), "swap");
    EXPECT_TRUE(fs::exists(s.prev));
    EXPECT_TRUE(fs::exists(s.next));
  }
}

TEST_F(Resume, CommitBringsTheConfirmedBuildBackOrRefuses) {
  Scenario& s = prepared(JournalState::awaitingHealth, true, true, false, "healthy");
  fs::rename(s.install, s.failed);
  Journal j = journal(s);
  auto committed = commit_update(j, s.state, ops);
  ASSERT_TRUE(committed);
  EXPECT_EQ(s.installed_build(), 42u);

  Scenario& t = prepared(JournalState::awaitingHealth, true, true, false, "healthy");
  fs::remove_all(t.install);
  Journal k = journal(t);
  auto refused = commit_update(k, t.state, ops);
  ASSERT_FALSE(refused);
  EXPECT_EQ(fmt_updater_error(refused.error()),
            "swap: the confirmed build is not in the app folder; nothing was removed");
  EXPECT_TRUE(fs::exists(t.prev));
  EXPECT_EQ(journal(t).state, JournalState::awaitingHealth);
}

TEST_F(Resume, NoPreviousBuildKeepsTheNewOne) {
  Scenario& s = prepared(JournalState::awaitingHealth, true, true, false, "rollback");
  fs::remove_all(s.prev);
  auto result = resume_update(s.state, testing::short_timings(), ops);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, outcome(Kind::Kept));
  EXPECT_EQ(read_text(s.state / "health-42"), "healthy");
  EXPECT_EQ(journal(s).errorCode, "no_previous_build");
  EXPECT_EQ(s.installed_build(), 42u);
}

}  // namespace
}  // namespace tovra::update
