// What store_open accepts as a workspace file, and that a refused file is
// left exactly as it was.
#include "core/store/workspace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/store/authority_schema.h"
#include "core/store/digest.h"
#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

std::string file_hash(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return sha256_hex(bytes.str());
}

std::string error_of(const auto& result) { return result ? std::string("(opened)") : result.error().text(); }

void exec_on(const std::filesystem::path& path, const std::string& sql) {
  auto c = Connection::open(path.string());
  ASSERT_TRUE(c) << c.error().text();
  auto done = c->exec(sql);
  ASSERT_TRUE(done) << done.error().text();
}

TEST(WorkspacePath, OnlyPlainFilePathsOpen) {
  struct Case {
    const char* path;
    std::string refusal;
  } cases[] = {
      {"", "The workspace path is empty. Give the path of the workspace file."},
      {":memory:",
       "\":memory:\" is not a workspace path: a workspace is opened by its plain file path, not by a SQLite "
       "name "
       "or URI. Give the path of the workspace file."},
      {"file:nolock-w.sqlite?nolock=1",
       "\"file:nolock-w.sqlite?nolock=1\" is not a workspace path: a workspace is opened by its plain file "
       "path, "
       "not by a SQLite name or URI. Give the path of the workspace file."},
      {"file::memory:",
       "\"file::memory:\" is not a workspace path: a workspace is opened by its plain file path, not by a "
       "SQLite "
       "name or URI. Give the path of the workspace file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(error_of(store_open(c.path)), c.refusal);
    EXPECT_EQ(error_of(open_workspace(c.path)), c.refusal);
    EXPECT_EQ(error_of(inspect_workspace(c.path)), c.refusal);
  }
  // Nothing was created under either reading of the URI.
  EXPECT_FALSE(std::filesystem::exists("nolock-w.sqlite"));
  EXPECT_FALSE(std::filesystem::exists("file:nolock-w.sqlite?nolock=1"));
  // A memory workspace still comes from its own function.
  EXPECT_TRUE(store_open_in_memory("company-1"));
}

// A file at schema version 0 becomes a workspace only when its schema is
// empty; another program's database is refused byte for byte unchanged.
TEST(WorkspaceFile, VersionZeroMustBeEmpty) {
  struct Case {
    const char* name;
    const char* setup;  // SQL run on the file first; nullptr: a zero-byte file
    bool opens;
  } cases[] = {
      {"zero-byte file", nullptr, true},
      {"SQLite file with an empty schema", "PRAGMA page_size = 8192; VACUUM", true},
      {"another program's tables",
       "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'keep me')",
       false},
      {"another program's view alone", "CREATE VIEW answer AS SELECT 42", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto path = dir.path() / "other.db";
    if (c.setup == nullptr) {
      std::ofstream{path};
    } else {
      exec_on(path, c.setup);
    }
    const std::string before = file_hash(path);
    auto opened = store_open(path.string());
    if (c.opens) {
      ASSERT_TRUE(opened) << opened.error().text();
      EXPECT_EQ(opened->user_version().value(), SCHEMA_VERSION);
      continue;
    }
    EXPECT_EQ(error_of(opened),
              path.string() +
                  " is not a Tovra workspace: it is a database of another program, with tables "
                  "of its own. It was not opened and is left unchanged. Open a Tovra workspace "
                  "file, or give a new file name to start a new workspace.");
    EXPECT_EQ(file_hash(path), before);
    // No journal or log was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(inspect_workspace(path.string()).value().schema_version, 0);
  }
}

class WorkspaceSchemaObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = store_open(path_.string());
    ASSERT_TRUE(opened) << opened.error().text();
    ASSERT_TRUE(
        opened->exec("INSERT INTO products(id, company_id, created_at, updated_at, sku, name) "
                     "VALUES ('p1', 'c', 't', 't', 'SKU-1', 'Tea')"));
  }

  testing::TempDir dir_;
  std::filesystem::path path_ = dir_.path() / "w.sqlite";
};

// A planted trigger or view is refused before anything can fire it, and the
// file stays as it was (the product planted against is still there).
TEST_F(WorkspaceSchemaObjects, ForeignTriggersAndViewsAreRefusedUnrun) {
  struct Case {
    const char* name;
    const char* plant;
    std::string refusal;  // after "The workspace <path> holds "
  } cases[] = {
      {"trigger of its own",
       "CREATE TRIGGER wipe_products AFTER INSERT ON sync_column_refresh BEGIN DELETE FROM products; END",
       "a trigger that Tovra did not make (\"wipe_products\"), so it was not opened: it would run on saves "
       "and "
       "could change or remove data. Restore the workspace from a backup, or remove the trigger with a "
       "database "
       "tool."},
      {"system trigger name with another body",
       "DROP TRIGGER products_search_update; CREATE TRIGGER products_search_update AFTER UPDATE ON products "
       "BEGIN DELETE FROM products; END",
       "a trigger that was changed outside Tovra (\"products_search_update\"), so it was not opened: it "
       "would run "
       "on saves and could change or remove data. Restore the workspace from a backup, or remove the trigger "
       "with "
       "a database tool."},
      {"view", "CREATE VIEW product_names AS SELECT name FROM products",
       "a view that Tovra did not make (\"product_names\"), so it was not opened: it would run on saves and "
       "could "
       "change or remove data. Restore the workspace from a backup, or remove the view with a database "
       "tool."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto path = dir.path() / "planted.sqlite";
    std::filesystem::copy_file(path_, path);
    exec_on(path, c.plant);
    const std::string before = file_hash(path);
    EXPECT_EQ(error_of(store_open(path.string())), "The workspace " + path.string() + " holds " + c.refusal);
    EXPECT_EQ(file_hash(path), before);
  }
}

// Every trigger the store can make (both guard sets, the enrollment freeze,
// the immutable proofs, the search index) reopens.
TEST_F(WorkspaceSchemaObjects, EverySystemTriggerIsAccepted) {
  {
    auto c = Connection::open(path_.string()).value();
    ASSERT_TRUE(upsert_enrollment_floor(c, "c", "stock", std::string("loc-1"), "hub", 1, std::nullopt));
    ASSERT_TRUE(create_initial_enrollment_triggers(c));
    for (const char* table :
         {"authority_initial_proofs", "authority_initial_releases", "authority_freeze_proofs"}) {
      ASSERT_TRUE(
          c.exec(std::string("CREATE TABLE ") + table + "(company_id TEXT, command_id TEXT, body TEXT)"));
      ASSERT_TRUE(create_immutable_record_triggers(c, table));
    }
    EXPECT_EQ(c.query_int64("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").value(),
              static_cast<std::int64_t>(system_triggers().size()));
  }
  auto reopened = store_open(path_.string());
  EXPECT_TRUE(reopened) << reopened.error().text();
}

// Root writes whatever the permission bits say, so the bits can only be
// tried as another user.
TEST(WorkspaceFile, AFileOrFolderThatCannotBeWrittenIsRefusedAtOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file and folder permissions";
  testing::TempDir dir;
  const auto folder = dir.path() / "shop";
  std::filesystem::create_directory(folder);
  const auto path = folder / "w.sqlite";
  ASSERT_TRUE(store_open(path.string()));
  struct Case {
    const char* name;
    std::filesystem::path locked;
    mode_t mode;
    std::string refusal;
  } cases[] = {
      {"read-only file", path, 0444,
       "Tovra cannot write the workspace file " + path.string() +
           " (Permission denied), so it was not opened. "},
      {"read-only folder", folder, 0555,
       "Tovra cannot write the folder " + folder.string() + " of the workspace file " + path.string() +
           " (Permission denied), so it was not opened. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod(c.locked.c_str(), c.mode), 0);
    EXPECT_EQ(error_of(store_open(path.string())),
              c.refusal +
                  "Give Tovra write access to the file and its folder, or copy the workspace to a folder "
                  "Tovra can write.");
    ASSERT_EQ(::chmod(c.locked.c_str(), 0755), 0);
  }
  EXPECT_TRUE(store_open(path.string()));
}

// The same refusal, reached as any user: SQLite reports the connection
// read-only, which is what it does when the file refuses writing.
TEST(WorkspaceFile, AConnectionThatCanOnlyReadIsRefused) {
  testing::TempDir dir;
  const auto path = dir.path() / "w.sqlite";
  ASSERT_TRUE(store_open(path.string()));
  auto reading = Connection::open(path.string(), SQLITE_OPEN_READONLY).value();
  EXPECT_EQ(
      error_of(require_writable_workspace(reading, path.string())),
      "Tovra cannot write the workspace file " + path.string() +
          " (it opens for reading only), so it was not opened. Give Tovra write access to the file and its "
          "folder, or copy the workspace to a folder Tovra can write.");
  auto writing = Connection::open(path.string()).value();
  EXPECT_TRUE(require_writable_workspace(writing, path.string()));
}

}  // namespace
}  // namespace tovra::store
