#include "update/src/commands.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::read_text;
using testing::run_updater;
using testing::write_text;

TEST(Failures, CodesMessagesAndOutcomes) {
  const UpdateError cli = make_error(ErrorKind::ManifestInvalid, "no command given");
  EXPECT_EQ(updater_error_code(cli), "manifest");
  EXPECT_EQ(fmt_updater_error(cli), "manifest: no command given");
  struct Case {
    int os;
    std::string code;
  };
  for (const Case& c : std::vector<Case>{{EACCES, "access_denied"}, {EPERM, "access_denied"}, {ENOSPC, "disk_full"},
                                         {EBUSY, "io"}, {ENOENT, "io"}, {ENAMETOOLONG, "io"}}) {
    const UpdateError e = io_failure("rename", "/opt/tovra", {c.os, std::system_category()});
    EXPECT_EQ(updater_error_code(e), c.code);
    EXPECT_TRUE(fmt_updater_error(e).starts_with("rename /opt/tovra: ")) << fmt_updater_error(e);
    EXPECT_TRUE(fmt_updater_error(e).ends_with(" (os error " + std::to_string(c.os) + ")"));
  }
  using K = ApplyOutcome::Kind;
  EXPECT_EQ(fmt_update_outcome(ApplyOutcome::untouched("no_journal")), "Untouched(\"no_journal\")");
  EXPECT_EQ(fmt_update_outcome(ApplyOutcome::untouched("a\"b\\c\n")), "Untouched(\"a\\\"b\\\\c\\n\")");
  for (const auto& [kind, text] : std::vector<std::pair<K, std::string>>{
           {K::Updated, "Updated"}, {K::RolledBack, "RolledBack"}, {K::Kept, "Kept"}, {K::Busy, "Busy"},
           {K::RollbackPending, "RollbackPending"}}) {
    EXPECT_EQ(fmt_update_outcome({kind, {}}), text);
  }
}

TEST(CommandLine, ParsingTable) {
  auto parse = [](std::vector<std::string> args) -> std::string {
    auto p = parse_updater_args(args);
    if (!p) return "error: " + p.error().text;
    std::string out = p->command;
    for (const auto& [name, values] : p->options) {
      for (const auto& v : values) out += " [" + name + "=" + v + "]";
    }
    return out;
  };
  EXPECT_EQ(parse({}), "error: no command given");
  EXPECT_EQ(parse({"--x"}), "--x");
  EXPECT_EQ(parse({"version", "extra"}), "error: unexpected argument extra");
  EXPECT_EQ(parse({"plan", "-"}), "error: unexpected argument -");
  EXPECT_EQ(parse({"plan", "--manifest"}), "error: --manifest needs a value");
  EXPECT_EQ(parse({"stage", "--install-dir", "--next-dir", "x"}), "error: unexpected argument x");
  EXPECT_EQ(parse({"stage", "--install-dir", "--next-dir"}), "stage [install-dir=--next-dir]");
  EXPECT_EQ(parse({"plan", "--", "v", "--a", "", "--a", "2"}), "plan [=v] [a=] [a=2]");
}

TEST(CommandLine, WholeNumbers) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases{
      {"7", 7}, {"+7", 7}, {"18446744073709551615", 18446744073709551615ull}, {"007", 7},
      {"-7", std::nullopt}, {"7.0", std::nullopt}, {" 7", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
      {"-", std::nullopt}, {"++7", std::nullopt}, {"18446744073709551616", std::nullopt}, {"1e3", std::nullopt}};
  for (const auto& [text, value] : cases) {
    auto n = arg_whole_number({{"installed-build", {text}}}, "installed-build");
    if (value) {
      EXPECT_EQ(n.value_or(0), *value) << text;
    } else {
      ASSERT_FALSE(n) << text;
      EXPECT_EQ(n.error().text, "--installed-build must be a whole number");
    }
  }
  EXPECT_EQ(arg_whole_number({}, "from-build").error().text, "--from-build is required");
  EXPECT_EQ(*arg_text({{"x", {"a", "b"}}}, "x"), "b");
  EXPECT_TRUE(arg_all({}, "force-blob").empty());
}

TEST(Program, AnswersAndFailureLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
  };
  const std::vector<Case> cases{
      {{}, 1, R"({"code":"manifest","message":"manifest: no command given","ok":false})"},
      {{"version"}, 0, R"({"ok":true,"protocol":1})"},
      {{"version", "--any", "thing"}, 0, R"({"ok":true,"protocol":1})"},
      {{"version", "extra"}, 1, R"({"code":"manifest","message":"manifest: unexpected argument extra","ok":false})"},
      {{"Plan"}, 1, R"({"code":"manifest","message":"manifest: unknown command Plan","ok":false})"},
      {{"plan", "--manifest"}, 1, R"({"code":"manifest","message":"manifest: --manifest needs a value","ok":false})"},
      {{"resume"}, 1, R"({"code":"manifest","message":"manifest: --state-dir is required","ok":false})"},
  };
  for (const Case& c : cases) {
    const auto r = run_updater(c.args);
    EXPECT_EQ(r.exit_status, c.status);
    EXPECT_EQ(r.raw, c.output + "\n");
  }
}

class ProgramWithRelease : public ::testing::Test {
 protected:
  tovra::testing::TempDir tmp;
  testing::Scenario s{tmp.path() / "s"};
  std::vector<std::string> release{"--manifest", (s.release / "files.json").string(), "--signature",
                                   (s.release / "files.json.sig").string()};
  std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::vector<std::string> apply_args(const std::string& from = "41") {
    return with({"apply", "--state-dir", s.state.string(), "--install-dir", s.install.string(), "--next-dir",
                 s.next.string(), "--prev-dir", s.prev.string(), "--from-build", from},
                release);
  }
};

TEST_F(ProgramWithRelease, PlanChecksTheSignatureFirstThenTheOffer) {
  write_text(s.release / "files.json.sig", "{}");
  auto r = run_updater(with({"plan"}, release));
  EXPECT_EQ(r.lines.back()["message"], "signature: the signature file is not readable");
  s.publish();
  r = run_updater(with({"plan", "--expect-version", "1.5.0", "--expect-build", "43"}, release));
  EXPECT_EQ(r.lines.back()["message"], "manifest: the manifest is for 1.5.0 build 42, not the offered 1.5.0 build 43");
  r = run_updater(with({"plan", "--expect-version", "1.5.0", "--expect-build", "42"}, release));
  EXPECT_EQ(r.lines.back()["message"], "manifest: --install-dir is required");
}

TEST_F(ProgramWithRelease, BuildWithoutAReleaseKeyRefusesPlanAndStage) {
  UpdaterConfig config;
  config.release_keys = {{"", ""}};
  for (const char* command : {"plan", "stage"}) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(updater_main(with({command}, release), config), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              R"({"code":"signature","message":"signature: this build carries no release key","ok":false})" "\n");
  }
}

TEST_F(ProgramWithRelease, ApplyCommandLineFaultsAreNotLogged) {
  auto args = apply_args();
  args.erase(args.begin() + 9, args.begin() + 11);  // --from-build
  auto r = run_updater(args);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.raw, R"({"code":"manifest","message":"manifest: --from-build is required","ok":false})" "\n");
  args = apply_args();
  args[8] = (tmp.path() / "elsewhere").string();  // --prev-dir not the sibling
  r = run_updater(args);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_FALSE(fs::exists(s.state / "applier.log"));
  EXPECT_FALSE(fs::exists(s.state / "journal.json"));
}

TEST_F(ProgramWithRelease, ApplyFailureIsLoggedAndEndsWithAFailureLine) {
  s.stage();
  fs::create_directories(s.state / "journal.json");  // the journal cannot be replaced
  auto r = run_updater(apply_args());
  EXPECT_EQ(r.exit_status, 1);
  ASSERT_EQ(r.lines.size(), 2u) << r.raw;
  EXPECT_EQ(r.lines[0]["what"], "apply");
  EXPECT_EQ(r.lines[0]["code"], "io");
  EXPECT_FALSE(r.lines[0].contains("ok"));
  EXPECT_EQ(r.lines[1]["ok"], false);
  EXPECT_EQ(read_text(s.state / "applier.log"), r.raw.substr(0, r.raw.find('\n') + 1));
  EXPECT_EQ(s.installed_build(), 41u);
}

TEST_F(ProgramWithRelease, ClosedStandardOutputChangesNothingElse) {
  auto args = with({TOVRA_TEST_UPDATER_PATH}, {"resume", "--state-dir", s.state.string()});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, 1);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_text(s.state / "applier.log"), R"x({"outcome":"Untouched(\"no_journal\")","what":"resume"})x" "\n");
}

}  // namespace
}  // namespace tovra::update
