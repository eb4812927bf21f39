#include "update/src/pack/stage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::ordered_json;
using testing::read_text;
using testing::write_text;

// Installed build 41 in install/, release 42 with a pack from 41 and every
// blob in downloads/.
class Stage : public ::testing::Test {
 public:
  Stage() {
    old_build = {41, "1.0", {{"bin/a.dll", std::string(4000, 'a')}, {"same.txt", "same"}, {"tovra_app", "x"}, {"tovra_update", "u"}}};
    new_build = {42, "1.1", {{"bin/a.dll", std::string(3990, 'a') + "0123456789"}, {"c.dll", "new c"}, {"same.txt", "same"},
                             {"tovra_app", "x"}, {"tovra_update", "u"}}};
    testing::write_build(old_build, install);
    manifest = testing::release_manifest(new_build, "https://cdn/b/");
    pack = testing::add_pack(manifest, old_build, new_build, "https://cdn/p.wvk");
    write_text(downloads / "from-41.wvk", pack);
    testing::write_blobs(new_build, downloads);
  }
  Result<StageOutcome> stage() {
    progress.clear();
    return stage_next_folder(*parse_manifest(manifest.dump()), install, downloads, next, 41,
                             [&](std::uint64_t done, std::uint64_t total) { progress.emplace_back(done, total); });
  }
  std::string blob_of(const std::string& path) {
    for (const auto& f : manifest["files"])
      if (f["path"] == path) return f["blob"]["sha256"].get<std::string>() + ".zst";
    return "";
  }

  tovra::testing::TempDir tmp;
  fs::path install = tmp.path() / "app", next = tmp.path() / "app.next", downloads = tmp.path() / "downloads";
  testing::Build old_build, new_build;
  ordered_json manifest;
  std::string pack;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
};

TEST_F(Stage, ReusesPatchesAndUnpacksThenVerifies) {
  write_text(next / "leftover.txt", "from an earlier run");
  write_text(install / "unins000.EXE", "uninstaller");
  write_text(install / "sub" / "unins000.exe", "not an uninstaller here");
  auto r = stage();
  ASSERT_TRUE(r) << fmt_updater_error(r.error());
  EXPECT_TRUE(r->needBlobs.empty());
  EXPECT_EQ(r->ready.files, 5u);
  EXPECT_EQ(r->ready.reused, 3u);
  EXPECT_EQ(r->ready.patched, 1u);
  EXPECT_EQ(r->ready.unpacked, 1u);
  EXPECT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.back(), (std::pair<std::uint64_t, std::uint64_t>{5, 5}));
  EXPECT_EQ(read_text(next / "bin" / "a.dll"), new_build.files["bin/a.dll"]);
  EXPECT_EQ(read_text(next / "unins000.EXE"), "uninstaller");
  EXPECT_FALSE(fs::exists(next / "leftover.txt"));
  struct stat a {}, b {};
  ::stat((install / "same.txt").c_str(), &a);
  ::stat((next / "same.txt").c_str(), &b);
  EXPECT_EQ(a.st_ino, b.st_ino);  // a hard link, not a copy
  EXPECT_TRUE(verify_next_folder(*parse_manifest(manifest.dump()), next));
}

TEST_F(Stage, UnusablePacksFallBackToBlobs) {
  const std::vector<std::pair<std::string, std::function<void(Stage&)>>> spoilers{
      {"pack missing", [](Stage& t) { fs::remove(t.downloads / "from-41.wvk"); }},
      {"pack hash wrong", [](Stage& t) { write_text(t.downloads / "from-41.wvk", t.pack + "x"); }},
      {"entry toSha256 differs",
       [](Stage& t) {
         t.new_build.files["bin/a.dll"] += "!";  // the pack makes the old target
         t.manifest = testing::release_manifest(t.new_build, "https://cdn/b/");
         t.manifest["deltas"].push_back({{"fromBuild", 41}, {"url", "u"}, {"size", t.pack.size()}, {"sha256", sha256_hex(t.pack)},
                                         {"entries", {{{"path", "bin/a.dll"}, {"fromSha256", sha256_hex(t.old_build.files["bin/a.dll"])}}}}});
         testing::write_blobs(t.new_build, t.downloads);
       }},
      {"short patch",
       [](Stage& t) {
         // A signed pack whose patch yields one byte less than its entry says.
         std::string patch = testing::zstd_patch(t.old_build.files["bin/a.dll"], t.new_build.files["bin/a.dll"].substr(1));
         const std::string to = t.new_build.files["bin/a.dll"];
         t.pack = testing::make_pack_raw(
             nlohmann::json{{"entries", {{{"path", "bin/a.dll"}, {"fromSha256", sha256_hex(t.old_build.files["bin/a.dll"])},
                                          {"toSha256", sha256_hex(to)}, {"toSize", to.size()}, {"offset", 0}, {"length", patch.size()}}}}}
                 .dump(),
             patch);
         t.manifest["deltas"][0]["size"] = t.pack.size();
         t.manifest["deltas"][0]["sha256"] = sha256_hex(t.pack);
         write_text(t.downloads / "from-41.wvk", t.pack);
       }},
  };
  for (const auto& [name, spoil] : spoilers) {
    SCOPED_TRACE(name);
    testing::write_blobs(new_build, downloads);
    spoil(*this);
    auto r = stage();
    ASSERT_TRUE(r) << fmt_updater_error(r.error());
    EXPECT_EQ(r->ready.patched, 0u);
    EXPECT_EQ(r->ready.unpacked, 2u);
    // Without the blob the file is asked for, not failed.
    fs::remove(downloads / blob_of("bin/a.dll"));
    r = stage();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->needBlobs, (std::vector<std::string>{"bin/a.dll"}));
    EXPECT_FALSE(fs::exists(next));
    EXPECT_EQ(progress.size(), 6u);
  }
}

TEST_F(Stage, DamagedBlobsAreAskedForOrRefused) {
  fs::remove(downloads / "from-41.wvk");
  // One byte too many: asked for again.
  write_text(downloads / blob_of("c.dll"), read_text(downloads / blob_of("c.dll")) + "x");
  auto r = stage();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->needBlobs, (std::vector<std::string>{"c.dll"}));

  // A blob with the signed hash that unpacks short or to other content: refused.
  testing::write_blobs(new_build, downloads);
  const std::string short_blob = testing::zstd_compress("new ");
  manifest["files"][1]["blob"] = {{"size", short_blob.size()}, {"sha256", sha256_hex(short_blob)}};
  write_text(downloads / (sha256_hex(short_blob) + ".zst"), short_blob);
  r = stage();
  ASSERT_FALSE(r);
  EXPECT_EQ(fmt_updater_error(r.error()), "codec: unpack blob: produced 4 bytes, expected 5");

  const std::string other = testing::zstd_compress("old c");
  manifest["files"][1]["blob"] = {{"size", other.size()}, {"sha256", sha256_hex(other)}};
  write_text(downloads / (sha256_hex(other) + ".zst"), other);
  r = stage();
  ASSERT_FALSE(r);
  EXPECT_EQ(fmt_updater_error(r.error()), "mismatch: the blob for c.dll does not unpack to the signed file");
  EXPECT_EQ(read_text(install / "same.txt"), "same");
}

TEST_F(Stage, WebsiteOnlyTouchesNothing) {
  manifest["apply"] = "websiteOnly";
  write_text(next / "keep", "x");
  auto r = stage();
  ASSERT_FALSE(r);
  EXPECT_EQ(fmt_updater_error(r.error()), "manifest: this release must be installed with the installer");
  EXPECT_TRUE(fs::exists(next / "keep"));
}

TEST(VerifyNextFolder, MissingChangedAndUnlistedFiles) {
  tovra::testing::TempDir tmp;
  testing::Build b{42, "1", {{"tovra_app", "x"}, {"tovra_update", "u"}, {"Data/App.so", "lib"}}};
  const Manifest m = *parse_manifest(testing::release_manifest(b, "https://c/").dump());
  const fs::path folder = tmp.path() / "next";
  auto error = [&] {
    auto r = verify_next_folder(m, folder);
    return r ? std::string("ok") : fmt_updater_error(r.error());
  };
  testing::write_build(b, folder);
  fs::create_directories(folder / "empty");
  write_text(folder / "unins001.msg", "x");
  write_text(folder / "data" / "app.so", "x");  // differs from a release path only in case
  EXPECT_EQ(error(), "ok");
  write_text(folder / "sub" / "unins001.msg", "x");
  EXPECT_EQ(error(), "mismatch: sub/unins001.msg is in the new folder but not in the signed manifest");
  fs::remove_all(folder / "sub");
  write_text(folder / "Data" / "App.so", "changed");
  EXPECT_EQ(error(), "mismatch: Data/App.so does not match the signed manifest");
  fs::remove(folder / "Data" / "App.so");
  EXPECT_EQ(error(), "mismatch: Data/App.so is missing from the new folder");
}

TEST(IsUninstallerFile, Table) {
  for (const auto& [name, yes] : std::vector<std::pair<std::string, bool>>{
           {"unins000.exe", true}, {"UNINS000.DAT", true}, {"Unins.msg", true}, {"unins000.exe.bak", false},
           {"sub/unins000.exe", false}, {"uninstall.txt", false}, {"xunins.exe", false}}) {
    EXPECT_EQ(is_uninstaller_file(name), yes) << name;
  }
}

}  // namespace
}  // namespace tovra::update
