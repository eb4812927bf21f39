#include "app/features/updates/update_health_gate.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <map>
#include <sstream>

#include "testing/temp_dir.h"

namespace tovra::app::features::updates {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint64_t kBuild = 3040;

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string journalText(const std::string& state, const std::string& toBuild, const std::string& applier) {
  return R"({"schema":1,"state":")" + state + R"(","toBuild":)" + toBuild + R"(,"applier":")" + applier +
         "\"}";
}

struct Started {
  fs::path program;
  std::vector<std::string> arguments;
  fs::path workingDirectory;
};

QCoro::Task<void> passAndMark(std::shared_ptr<PatchHealthGate> gate, std::shared_ptr<bool> done) {
  co_await gate->pass();
  *done = true;
}

class HealthGate : public ::testing::Test {
 protected:
  HealthGate() {
    paths.installDir = dir.path() / "Tovra";
    paths.stateDir = dir.path() / "state" / "Tovra" / "updates";
    fs::create_directories(paths.installDir);
    gate = std::make_shared<PatchHealthGate>();
    gate->paths = paths;
    gate->runningBuild = kBuild;
    gate->waitForFirstFrame = [this]() -> QCoro::Task<void> {
      ++frameWaits;
      detail::LatchWait wait{frame};
      co_await wait;
    };
    gate->startDetached = [this](const fs::path& program, const std::vector<std::string>& arguments,
                                 const fs::path& workingDirectory) -> std::optional<std::string> {
      started.push_back({program, arguments, workingDirectory});
      return std::nullopt;
    };
    gate->exit = [this](int code) { exits.push_back(code); };
    gate->poll = 10ms;
    gate->giveUp = 100ms;
    gate->firstFrameTimeout = 5s;
    gate->noVerdictLimit = 2s;
  }

  fs::path applierCopy() const { return paths.applierFolder() / ("tovra_update-" + std::to_string(kBuild)); }

  std::shared_ptr<bool> startPass() {
    auto done = std::make_shared<bool>(false);
    passAndMark(gate, done);
    return done;
  }

  testing::TempDir dir;
  PatchPaths paths;
  std::shared_ptr<PatchHealthGate> gate;
  std::shared_ptr<detail::Latch> frame = std::make_shared<detail::Latch>();
  int frameWaits = 0;
  std::vector<Started> started;
  std::vector<int> exits;
};

TEST_F(HealthGate, OpensAtOnceWhenNoUpdateWaitsForThisBuild) {
  const struct {
    const char* name;
    std::optional<std::string> journal;
  } cases[] = {
      {"no journal", std::nullopt},
      {"finished", journalText("done", "3040", "")},
      {"rolled back", journalText("rolledBack", "3040", "")},
      {"another build", journalText("awaitingHealth", "3041", "")},
      {"build as text", journalText("awaitingHealth", "\"3040\"", "")},
      {"not an object", "[1,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(paths.stateDir);
    if (c.journal) writeText(paths.journal(), *c.journal);
    auto fresh = std::make_shared<PatchHealthGate>(*gate);
    auto done = std::make_shared<bool>(false);
    passAndMark(fresh, done);
    EXPECT_TRUE(*done);
    EXPECT_FALSE(fs::exists(paths.healthFile(kBuild)));
  }
  EXPECT_EQ(frameWaits, 0);
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(exits.empty());
}

TEST_F(HealthGate, WritesHealthyAfterTheFirstFrameAndOpens) {
  // The applier may still be swapping, and a fractional build is cut.
  for (const char* state : {"awaitingHealth", "swapping"}) {
    SCOPED_TRACE(state);
    fs::remove_all(paths.stateDir);
    writeText(paths.journal(), journalText(state, "3040.7", applierCopy().string()));
    frame = std::make_shared<detail::Latch>();
    auto fresh = std::make_shared<PatchHealthGate>(*gate);
    auto done = std::make_shared<bool>(false);
    passAndMark(fresh, done);
    QTest::qWait(30);
    EXPECT_FALSE(*done) << "opened before the first frame";
    EXPECT_FALSE(fs::exists(paths.healthFile(kBuild)));
    frame->release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 2000));
    EXPECT_EQ(readText(paths.healthFile(kBuild)), "healthy");
  }
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(exits.empty());
}

TEST_F(HealthGate, AFirstFrameThatNeverComesDelaysTheClaimOnlyUntilTheTimeOut) {
  writeText(paths.journal(), journalText("awaitingHealth", "3040", ""));
  gate->firstFrameTimeout = 50ms;
  auto done = startPass();
  EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 2000));
  EXPECT_EQ(readText(paths.healthFile(kBuild)), "healthy");
}

TEST_F(HealthGate, SecondPassWaitsForTheSameRun) {
  writeText(paths.journal(), journalText("awaitingHealth", "3040", ""));
  auto first = startPass();
  auto second = startPass();
  frame->release();
  EXPECT_TRUE(QTest::qWaitFor([&] { return *first && *second; }, 2000));
  EXPECT_EQ(frameWaits, 1);
  auto third = startPass();
  EXPECT_TRUE(*third);
  EXPECT_EQ(frameWaits, 1);
}

TEST_F(HealthGate, RollbackStartsResumeDetachedAndEnds) {
  writeText(paths.journal(), journalText("awaitingHealth", "3040", applierCopy().string()));
  writeText(applierCopy(), "program");
  writeText(paths.healthFile(kBuild), "rollback\n");
  frame->release();
  auto done = startPass();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !exits.empty(); }, 2000));
  EXPECT_EQ(exits, std::vector<int>{0});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, applierCopy());
  EXPECT_EQ(started[0].arguments,
            (std::vector<std::string>{"resume", "--state-dir", paths.stateDir.string()}));
  EXPECT_EQ(started[0].workingDirectory, paths.stateDir);
  EXPECT_EQ(readText(paths.healthFile(kBuild)), "rollback\n") << "the applier's verdict is only read";
  QTest::qWait(30);
  EXPECT_FALSE(*done);
}

TEST_F(HealthGate, AnEmptyVerdictPastGiveUpStepsAside) {
  writeText(paths.journal(),
            journalText("awaitingHealth", "3040", (paths.installDir / "tovra_update").string()));
  writeText(paths.installDir / "tovra_update", "program");
  writeText(paths.healthFile(kBuild), "  ");
  frame->release();
  QElapsedTimer clock;
  clock.start();
  auto done = startPass();
  EXPECT_TRUE(exits.empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !exits.empty(); }, 2000));
  EXPECT_GE(clock.elapsed(), 100) << "stepped aside before giveUp";
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, paths.installDir / "tovra_update");
  EXPECT_FALSE(*done);
}

TEST_F(HealthGate, StartsOnlyAnApplierOfThisInstallationButEndsEitherWay) {
  const fs::path outside = dir.path() / "elsewhere" / "tovra_update";
  writeText(outside, "program");
  const struct {
    const char* name;
    std::string applier;
  } cases[] = {
      {"outside the known folders", outside.string()},
      {"climbing out of the state folder",
       (paths.applierFolder() / ".." / ".." / ".." / "elsewhere" / "tovra_update").string()},
      {"missing file", applierCopy().string()},
      {"none named", ""},
  };
  fs::create_directories(paths.applierFolder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exits.clear();
    writeText(paths.journal(), journalText("awaitingHealth", "3040", c.applier));
    writeText(paths.healthFile(kBuild), "rollback");
    auto fresh = std::make_shared<PatchHealthGate>(*gate);
    auto done = std::make_shared<bool>(false);
    frame->release();
    passAndMark(fresh, done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exits.empty(); }, 2000));
    EXPECT_EQ(exits, std::vector<int>{0});
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(HealthGate, AJournalThatStaysUnreadableCountsAsNoUpdate) {
  writeText(paths.journal(), R"({"state":"awaitingHe)");
  auto done = startPass();
  EXPECT_FALSE(*done) << "read only once";
  EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 2000));
  EXPECT_EQ(frameWaits, 0);
  EXPECT_FALSE(fs::exists(paths.healthFile(kBuild)));
}

TEST_F(HealthGate, AJournalBeingRewrittenIsReadAgain) {
  writeText(paths.journal(), R"({"state":"awaitingHe)");
  auto done = startPass();
  writeText(paths.journal(), journalText("awaitingHealth", "3040", ""));
  frame->release();
  EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 2000));
  EXPECT_EQ(readText(paths.healthFile(kBuild)), "healthy");
}

TEST(HealthGateClaim, CreatesOnlyOnceAndReadsWhatTheOtherSideWrote) {
  testing::TempDir dir;
  PatchHealthGate gate;
  const fs::path file = dir.path() / "new" / "state" / "health-7";
  EXPECT_EQ(gate.claim(file), "healthy");
  EXPECT_EQ(readText(file), "healthy");
  writeText(file, "\trollback \n");
  EXPECT_EQ(gate.claim(file), "rollback");
  EXPECT_EQ(readText(file), "\trollback \n");
  // A state folder that cannot be made: no verdict at all.
  writeText(dir.path() / "blocked", "a file where a folder should be");
  EXPECT_EQ(gate.claim(dir.path() / "blocked" / "health-7"), std::nullopt);
}

TEST(DetachedStart, ArgumentsReachTheProgramAsGivenInItsWorkingFolder) {
  testing::TempDir dir;
  // A shell would split this name and run the second command.
  const std::string name = "a b; touch injected";
  EXPECT_EQ(startDetachedProcess("/usr/bin/touch", {name}, dir.path()), std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir.path() / name); }, 5000));
  EXPECT_FALSE(fs::exists(dir.path() / "injected"));
  const auto failure = startDetachedProcess(dir.path() / "no-such-program", {}, dir.path());
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->empty());
}

TEST(PatchPathsTest, StateFolderFromTheUserDataFolder) {
  const fs::path program = "/opt/Tovra/tovra_app";
  const auto env = [](std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
      auto found = values.find(name);
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
  };
  const struct {
    const char* name;
    std::map<std::string, std::string> values;
    std::optional<fs::path> state;
  } cases[] = {
      {"local app data", {{"LOCALAPPDATA", "/data/local"}, {"HOME", "/home/u"}}, "/data/local/Tovra/updates"},
      {"blank local app data", {{"LOCALAPPDATA", "  "}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/Tovra/updates"},
      {"relative XDG folder",
       {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/u"}},
       "/home/u/.local/share/Tovra/updates"},
      {"nothing known", {{"HOME", " "}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto paths = PatchPaths::from(env(c.values), program);
    ASSERT_EQ(paths.has_value(), c.state.has_value());
    if (!paths) continue;
    EXPECT_EQ(paths->stateDir, *c.state);
    EXPECT_EQ(paths->installDir, fs::path("/opt/Tovra"));
  }
}

TEST(PatchPathsTest, KnownApplierPaths) {
  const PatchPaths paths{"/opt/Tovra", "/home/u/.local/share/Tovra/updates"};
  const struct {
    const char* path;
    bool known;
  } cases[] = {
      {"/opt/Tovra/tovra_update", true},
      {"/home/u/.local/share/Tovra/updates/applier/tovra_update-3041", true},
      {"/home/u/.local/share/Tovra/updates/applier/tovra_update-", false},
      {"/home/u/.local/share/Tovra/updates/applier/tovra_update-30x", false},
      {"/home/u/.local/share/Tovra/updates/tovra_update-3041", false},
      {"/opt/Tovra/sub/../tovra_update", false},
      {"/opt/Tovra/tovra_app", false},
      {"/bin/sh", false},
      {"tovra_update", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isKnownApplierPath(paths, c.path), c.known) << c.path;
}

}  // namespace
}  // namespace tovra::app::features::updates
