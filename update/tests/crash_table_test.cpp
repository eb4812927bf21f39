// Fault injection around apply: a SystemOps wrapper that fails, or stops the
// process, at the k-th system operation; then resume runs. For every k the
// install folder must end up holding exactly one complete build and the
// journal must be readable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/temp_dir.h"
#include "update/src/pack/stage.h"
#include "update_kit.h"

namespace tovra::update::testing {
namespace {

enum class Fault { Fail, StopBefore, StopAfter, None };

class FaultAt : public SystemOps {
 public:
  FaultAt(SystemOps& inner, int k, Fault fault) : inner_(inner), k_(k), fault_(fault) {}
  int count() const { return count_; }

  std::error_code op_change_current_dir(const fs::path& folder) override {
    return step([&] { return inner_.op_change_current_dir(folder); }, failure());
  }
  std::error_code op_rename(const fs::path& from, const fs::path& to) override {
    return step([&] { return inner_.op_rename(from, to); }, failure());
  }
  std::expected<std::unique_ptr<LaunchedApp>, std::error_code> op_launch_app(const fs::path& program,
                                                                           const fs::path& dir) override {
    using R = std::expected<std::unique_ptr<LaunchedApp>, std::error_code>;
    return step([&] { return inner_.op_launch_app(program, dir); }, R(std::unexpected(failure())));
  }
  void op_sleep(std::chrono::nanoseconds d) override {
    step([&] { inner_.op_sleep(d); return 0; }, 0);
  }
  bool op_taskkill(const fs::path& dir, std::string_view image) override {
    return step([&] { return inner_.op_taskkill(dir, image); }, false);
  }
  bool op_write_display_version(std::string_view v) override {
    return step([&] { return inner_.op_write_display_version(v); }, false);
  }
  bool op_add_run_once(const fs::path& a, const fs::path& s) override {
    return step([&] { return inner_.op_add_run_once(a, s); }, false);
  }
  bool op_delete_run_once() override {
    return step([&] { return inner_.op_delete_run_once(); }, false);
  }

 private:
  static std::error_code failure() { return std::make_error_code(std::errc::io_error); }
  template <class F, class R>
  auto step(F&& run, R failed) -> decltype(run()) {
    using T = decltype(run());
    const bool hit = ++count_ == k_;
    if (hit && fault_ == Fault::StopBefore) ::_exit(0);
    if (hit && fault_ == Fault::Fail) return T(std::move(failed));
    auto result = run();
    if (hit && fault_ == Fault::StopAfter) ::_exit(0);
    return result;
  }
  SystemOps& inner_;
  int k_;
  Fault fault_;
  int count_ = 0;
};

// The lock a stopped applier leaves behind turns stale after 20 s; age it.
void age_lock(const fs::path& state) {
  const fs::path lock = state / "applier.lock";
  const timespec old_times[2] = {{::time(nullptr) - 30, 0}, {::time(nullptr) - 30, 0}};
  ::utimensat(AT_FDCWD, lock.c_str(), old_times, 0);
}

class CrashTable : public ::testing::TestWithParam<std::string> {};

TEST_P(CrashTable, EveryStopPointLeavesOneCompleteBuild) {
  const std::string verdict = GetParam();
  tovra::testing::TempDir tmp;
  // Few polls per wait, so a run makes few system operations.
  using namespace std::chrono_literals;
  const TimingSettings timings{.exit_budget = 100ms, .health_deadline = 400ms, .move_budget = 100ms,
                               .verdict_wait = 100ms, .poll_interval = 50ms, .exit_grace = 100ms};
  const TrustedKeyMap keys = *trusted_release_keys(test_release_keys());

  // A clean run tells how many system operations an apply makes.
  int operations = 0;
  {
    Scenario s(tmp.path() / "clean", verdict);
    s.stage();
    LinuxSystemOps real(tmp.path() / "clean-autostart");
    FaultAt counting(real, 0, Fault::None);
    ASSERT_TRUE(apply_update(s.request(timings), keys, counting));
    operations = counting.count();
    s.end_fake_apps();
  }
  ASSERT_GT(operations, 5);

  for (const Fault fault : {Fault::Fail, Fault::StopBefore, Fault::StopAfter}) {
    for (int k = 1; k <= operations; ++k) {
      SCOPED_TRACE(::testing::Message() << "fault " << static_cast<int>(fault) << " at operation " << k);
      const fs::path root = tmp.path() / (std::to_string(static_cast<int>(fault)) + "-" + std::to_string(k));
      Scenario s(root, verdict);
      s.stage();
      LinuxSystemOps real(root / "autostart");
      if (fault == Fault::Fail) {
        FaultAt faulty(real, k, fault);
        (void)apply_update(s.request(timings), keys, faulty);
      } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          FaultAt faulty(real, k, fault);
          (void)apply_update(s.request(timings), keys, faulty);
          ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        age_lock(s.state);
      }

      auto resumed = resume_update(s.state, timings, real);
      EXPECT_TRUE(resumed) << fmt_updater_error(resumed.error());
      // Whatever happened, the install folder holds build 41 or 42, whole.
      const std::uint64_t installed = s.installed_build();
      ASSERT_TRUE(installed == 41 || installed == 42) << installed;
      Manifest expected = s.parsed();
      if (installed == 41) expected = *parse_manifest(release_manifest(s.old_build, "https://x/").dump());
      EXPECT_TRUE(verify_next_folder(expected, s.install));
      auto journal = read_journal(s.state);
      ASSERT_TRUE(journal) << fmt_updater_error(journal.error());
      if (*journal) {
        const JournalState state = (*journal)->state;
        EXPECT_TRUE(state != JournalState::swapping && state != JournalState::awaitingHealth)
            << platform::update_protocol::journalStateWord(state);
        if (state == JournalState::done || state == JournalState::kept) {
          EXPECT_EQ(installed, 42u);
        }
        if (state == JournalState::rolledBack) {
          EXPECT_EQ(installed, 41u);
        }
      }
      EXPECT_FALSE(fs::exists(s.state / "applier.lock"));
      s.end_fake_apps();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, CrashTable, ::testing::Values("healthy", "rollback"));

}  // namespace
}  // namespace tovra::update::testing
