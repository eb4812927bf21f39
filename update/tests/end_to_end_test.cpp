// The applier as the app runs it: plan, download over HTTP, stage, apply, as
// separate processes of the test build of tovra_update.
#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "update_kit.h"

namespace tovra::update::testing {
namespace {

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    served = tmp.path() / "served";
    server = std::make_unique<FolderServer>(served);
  }
  // Publishes the scenario's release on the server, with real download addresses.
  void publish(Scenario& s) {
    s.manifest["blobBaseUrl"] = server->base_url() + "blobs/";
    s.manifest["deltas"][0]["url"] = server->base_url() + "packs/from-41.wvk";
    s.publish();
    write_blobs(s.new_build, served / "blobs");
    fs::copy_file(s.downloads / "from-41.wvk", served / "packs" / "from-41.wvk",
                  (fs::create_directories(served / "packs"), fs::copy_options::overwrite_existing));
    fs::remove_all(s.downloads);
  }
  std::vector<std::string> release_args(const Scenario& s) {
    return {"--manifest", (s.release / "files.json").string(), "--signature", (s.release / "files.json.sig").string()};
  }
  RunResult plan(const Scenario& s, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"plan"};
    for (auto& a : release_args(s)) args.push_back(a);
    for (auto& a : std::vector<std::string>{"--expect-version", "1.5.0", "--expect-build", "42", "--install-dir",
                                            s.install.string(), "--installed-build", "41"})
      args.push_back(a);
    for (auto& a : extra) args.push_back(a);
    return run_updater(args);
  }
  RunResult stage(const Scenario& s) {
    std::vector<std::string> args{"stage"};
    for (auto& a : release_args(s)) args.push_back(a);
    for (auto& a : std::vector<std::string>{"--install-dir", s.install.string(), "--downloads-dir", s.downloads.string(),
                                            "--next-dir", s.next.string(), "--installed-build", "41"})
      args.push_back(a);
    return run_updater(args);
  }
  RunResult apply(const Scenario& s) {
    std::vector<std::string> args{"apply", "--state-dir", s.state.string(), "--install-dir", s.install.string(),
                                  "--next-dir", s.next.string(), "--prev-dir", s.prev.string(), "--from-build", "41"};
    for (auto& a : release_args(s)) args.push_back(a);
    return run_updater(args, {"XDG_CONFIG_HOME=" + (tmp.path() / "config").string()});
  }

  tovra::testing::TempDir tmp;
  fs::path served;
  std::unique_ptr<FolderServer> server;
};

TEST_F(EndToEnd, PlansDownloadsStagesAndAppliesToUpdated) {
  Scenario s(tmp.path() / "s");
  publish(s);

  const RunResult planned = plan(s);
  ASSERT_EQ(planned.exit_status, 0) << planned.raw;
  ASSERT_EQ(planned.lines.size(), 1u);
  const auto& p = planned.lines[0]["plan"];
  EXPECT_EQ(p["route"], "mixed") << planned.raw;  // lib/core.bin, fake-app.conf, tovra_update by pack; data/new.txt by blob
  EXPECT_EQ(p["changedFiles"], 4);
  EXPECT_EQ(p["unchangedFiles"], 2);
  for (const auto& d : p["downloads"]) {
    ASSERT_TRUE(download(d["url"], s.downloads / d["fileName"].get<std::string>())) << d.dump();
  }

  const RunResult staged = stage(s);
  ASSERT_EQ(staged.exit_status, 0) << staged.raw;
  ASSERT_EQ(staged.lines.size(), 8u);  // 6 files: 7 progress lines and the answer
  EXPECT_EQ(staged.lines[0], (nlohmann::json{{"progress", 0}, {"total", 6}}));
  EXPECT_EQ(staged.lines.back()["ready"],
            (nlohmann::json{{"files", 6}, {"patched", 3}, {"reused", 2}, {"unpacked", 1}}));

  const RunResult applied = apply(s);
  s.end_fake_apps();
  ASSERT_EQ(applied.exit_status, 0) << applied.raw;
  EXPECT_EQ(applied.raw, "{\"outcome\":\"Updated\",\"what\":\"apply\"}\n");
  EXPECT_EQ(read_text(s.state / "applier.log"), applied.raw);
  EXPECT_EQ(s.installed_build(), 42u);
  EXPECT_FALSE(fs::exists(s.prev));
  EXPECT_FALSE(fs::exists(s.next));
  EXPECT_FALSE(fs::exists(s.state / "applier.lock"));
  EXPECT_FALSE(fs::exists(tmp.path() / "config" / "autostart" / "tovra-update.desktop"));
  EXPECT_NE(read_text(s.state / "journal.json").find("\"state\": \"done\""), std::string::npos);
}

TEST_F(EndToEnd, StageAsksForBlobsThenPlanForcesThem) {
  Scenario s(tmp.path() / "s");
  publish(s);
  // The pack is damaged on the way: staging falls back to blobs it does not have.
  const RunResult planned = plan(s);
  for (const auto& d : planned.lines[0]["plan"]["downloads"]) {
    ASSERT_TRUE(download(d["url"], s.downloads / d["fileName"].get<std::string>()));
  }
  write_text(s.downloads / "from-41.wvk", "WVK1 damaged");
  const RunResult staged = stage(s);
  ASSERT_EQ(staged.exit_status, 0) << staged.raw;
  const auto need = staged.lines.back()["needBlobs"];
  EXPECT_EQ(need, (nlohmann::json{"fake-app.conf", "lib/core.bin", "tovra_update"}));
  EXPECT_FALSE(fs::exists(s.next));

  std::vector<std::string> forced;
  for (const auto& path : need) {
    forced.push_back("--force-blob");
    forced.push_back(path);
  }
  const RunResult replanned = plan(s, forced);
  EXPECT_EQ(replanned.lines[0]["plan"]["route"], "blobs");
  for (const auto& d : replanned.lines[0]["plan"]["downloads"]) {
    ASSERT_TRUE(download(d["url"], s.downloads / d["fileName"].get<std::string>()));
  }
  const RunResult restaged = stage(s);
  EXPECT_EQ(restaged.lines.back()["ready"]["unpacked"], 4) << restaged.raw;
}

TEST_F(EndToEnd, ApplyThatIsRefusedIsARunRecordAndRestartsTheOldBuild) {
  Scenario s(tmp.path() / "s");
  s.stage();
  write_text(s.release / "files.json.sig", "{}");
  const RunResult applied = apply(s);
  EXPECT_EQ(applied.exit_status, 0);
  EXPECT_EQ(applied.raw, "{\"outcome\":\"Untouched(\\\"signature\\\")\",\"what\":\"apply\"}\n");
  EXPECT_EQ(s.installed_build(), 41u);
  EXPECT_TRUE(fs::exists(s.next));
  EXPECT_EQ(s.launches_after(1), (std::vector<std::uint64_t>{41}));
  s.end_fake_apps();
}

TEST_F(EndToEnd, ResumeWithoutJournalAndBusy) {
  const fs::path state = tmp.path() / "missing-state";
  RunResult r = run_updater({"resume", "--state-dir", state.string()});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.raw, "{\"outcome\":\"Untouched(\\\"no_journal\\\")\",\"what\":\"resume\"}\n");

  const fs::path held = tmp.path() / "held";
  write_text(held / "applier.lock", "1");
  r = run_updater({"resume", "--state-dir", held.string()});
  EXPECT_EQ(r.raw, "{\"outcome\":\"Busy\",\"what\":\"resume\"}\n");
  EXPECT_TRUE(fs::exists(held / "applier.lock"));
}

}  // namespace
}  // namespace tovra::update::testing
