#include "update/src/fsutil/fsutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::read_text;
using testing::write_text;

TEST(ListFiles, SortedByBytesLinksNotEnteredEmptyFoldersSkipped) {
  tovra::testing::TempDir tmp;
  const fs::path root = tmp.path() / "root";
  for (const char* f : {"B.txt", "a.txt", "sub/c.txt", "a0", "a/b"}) write_text(root / f, "x");
  fs::create_directories(root / "empty" / "deeper");
  write_text(tmp.path() / "outside" / "secret.txt", "x");
  fs::create_directory_symlink(tmp.path() / "outside", root / "link");
  auto listed = list_files(root);
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, (std::vector<std::string>{"B.txt", "a.txt", "a/b", "a0", "link", "sub/c.txt"}));

  auto missing = list_files(tmp.path() / "nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(updater_error_code(missing.error()), "io");
  EXPECT_TRUE(fmt_updater_error(missing.error()).starts_with("list " + (tmp.path() / "nope").string() + ": "));
}

TEST(AtomicWriteFile, CreatesFoldersAndReusesALeftoverTemporaryFile) {
  tovra::testing::TempDir tmp;
  const fs::path path = tmp.path() / "a" / "b" / "journal.json";
  write_text(tmp.path() / "a" / "b" / "journal.json.tmp", "leftover leftover leftover");
  ASSERT_TRUE(atomic_write_file(path, "new"));
  EXPECT_EQ(read_text(path), "new");
  EXPECT_FALSE(fs::exists(tmp.path() / "a" / "b" / "journal.json.tmp"));
}

TEST(Removal, MissingPathsAndReadOnlyFilesAreRemoved) {
  tovra::testing::TempDir tmp;
  EXPECT_TRUE(remove_tree_if_present(tmp.path() / "none"));
  EXPECT_TRUE(remove_file_if_present(tmp.path() / "none"));
  write_text(tmp.path() / "ro.txt", "x");
  fs::permissions(tmp.path() / "ro.txt", fs::perms::owner_read);
  EXPECT_TRUE(remove_file_if_present(tmp.path() / "ro.txt"));
  EXPECT_FALSE(fs::exists(tmp.path() / "ro.txt"));
  write_text(tmp.path() / "tree" / "x" / "y", "x");
  EXPECT_TRUE(remove_tree_if_present(tmp.path() / "tree"));
  EXPECT_FALSE(fs::exists(tmp.path() / "tree"));
}

TEST(Sha256File, EmptyAndChunkSizedFilesAndFailures) {
  tovra::testing::TempDir tmp;
  write_text(tmp.path() / "empty", "");
  auto empty = sha256_file(tmp.path() / "empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(empty->size, 0u);
  const std::string chunk(65536, 'z');
  write_text(tmp.path() / "chunk", chunk);
  int ticks = 0;
  auto full = sha256_file(tmp.path() / "chunk", [&] { ++ticks; });
  ASSERT_TRUE(full);
  EXPECT_EQ(full->sha256, sha256_hex(chunk));
  EXPECT_EQ(full->size, 65536u);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(fmt_updater_error(sha256_file(tmp.path() / "none").error()).starts_with("open "));
  EXPECT_TRUE(fmt_updater_error(read_file(tmp.path() / "none").error()).starts_with("read "));
}

TEST(JoinReleasePath, SplitsAtSlashes) {
  EXPECT_EQ(join_release_path("/opt/app", "bin/app.so"), fs::path("/opt/app/bin/app.so"));
}

}  // namespace
}  // namespace tovra::update
