#include "update/src/system_ops.h"

#include <gtest/gtest.h>

#include <thread>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::read_text;
using testing::write_text;

class LinuxOps : public ::testing::Test {
 protected:
  tovra::testing::TempDir tmp;
  LinuxSystemOps ops{tmp.path() / "autostart"};

  // A copy of the fake app in `folder`, configured to stay silent for a while.
  fs::path install_app(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(testing::fake_app_path(), folder / "tovra_app");
    write_text(folder / "fake-app.conf", "state=" + tmp.path().string() + "\nbuild=1\nverdict=silent\nlinger_ms=20000\n");
    return folder / "tovra_app";
  }
};

TEST_F(LinuxOps, RenameNeverReplacesAFolder) {
  fs::create_directories(tmp.path() / "a");
  fs::create_directories(tmp.path() / "b");
  EXPECT_EQ(ops.op_rename(tmp.path() / "a", tmp.path() / "b"), std::errc::file_exists);
  EXPECT_FALSE(ops.op_rename(tmp.path() / "a", tmp.path() / "c"));
  EXPECT_FALSE(fs::exists(tmp.path() / "a"));
  EXPECT_TRUE(fs::exists(tmp.path() / "c"));
}

TEST_F(LinuxOps, LaunchExitedAndKill) {
  EXPECT_FALSE(ops.op_launch_app(tmp.path() / "missing", tmp.path()));
  const fs::path program = install_app(tmp.path() / "app");
  auto app = ops.op_launch_app(program, tmp.path() / "app");
  ASSERT_TRUE(app);
  EXPECT_FALSE((*app)->exited());
  (*app)->kill_and_wait();
  EXPECT_TRUE((*app)->exited());
}

TEST_F(LinuxOps, TaskkillEndsOnlyProgramsInsideTheAppFolders) {
  const fs::path inside = install_app(tmp.path() / "Tovra App");
  const fs::path failed = install_app(tmp.path() / "Tovra App.failed");
  const fs::path outside = install_app(tmp.path() / "Tovra App2");
  auto a = ops.op_launch_app(inside, inside.parent_path());
  auto b = ops.op_launch_app(failed, failed.parent_path());
  auto c = ops.op_launch_app(outside, outside.parent_path());
  ASSERT_TRUE(a && b && c);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let them exec
  EXPECT_TRUE(ops.op_taskkill(tmp.path() / "Tovra App", "tovra_app"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE((*a)->exited());
  EXPECT_TRUE((*b)->exited());
  EXPECT_FALSE((*c)->exited());
  (*c)->kill_and_wait();
  EXPECT_FALSE(ops.op_taskkill(tmp.path() / "Tovra App", "tovra_app"));
}

TEST_F(LinuxOps, SignInEntryQuotesPathsAndIsReplacedAndDeleted) {
  EXPECT_FALSE(ops.op_delete_run_once());
  ASSERT_TRUE(ops.op_add_run_once("/opt/Tovra App/tovra_update", "/home/u/.local/state/tovra updates"));
  ASSERT_TRUE(ops.op_add_run_once("/opt/Tovra App/tovra_update", "/home/u/state $HOME \"x\" 100%"));
  const std::string entry = read_text(ops.autostart_file());
  EXPECT_NE(entry.find("Exec=\"/opt/Tovra App/tovra_update\" resume --state-dir \"/home/u/state \\\\$HOME \\\\\"x\\\\\" 100%%\"\n"),
            std::string::npos)
      << entry;
  EXPECT_FALSE(ops.op_add_run_once("/opt/app", "/state\nExec=/bin/sh"));
  EXPECT_TRUE(ops.op_delete_run_once());
  EXPECT_FALSE(fs::exists(ops.autostart_file()));
  EXPECT_FALSE(ops.op_write_display_version("1.5.0"));
}

}  // namespace
}  // namespace tovra::update
