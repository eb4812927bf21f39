#include "update/src/plan.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::ordered_json;
using testing::write_text;

class Plan : public ::testing::Test {
 public:
  // Installed build 41: a.dll, b.dll, same.txt; release 42 changes a.dll and
  // b.dll and adds c.dll; a pack from 41 covers a.dll and b.dll.
  Plan() {
    old_build = {41, "1.0", {{"a.dll", "old a"}, {"b.dll", "old b"}, {"same.txt", "same"}, {"tovra_app", "x"}, {"tovra_update", "u"}}};
    new_build = {42, "1.1", {{"a.dll", "new a"}, {"b.dll", "new b"}, {"c.dll", "new c"}, {"same.txt", "same"}, {"tovra_app", "x"}, {"tovra_update", "u"}}};
    testing::write_build(old_build, tmp.path());
    manifest = testing::release_manifest(new_build, "https://cdn/b/");
    testing::add_pack(manifest, old_build, new_build, "https://cdn/p41.wvk");
    manifest["deltas"][0]["size"] = 1;  // the pack wins against blobs unless told otherwise
  }
  PatchPlan plan(std::set<std::string> forced = {}, std::uint64_t installed = 41) {
    auto p = build_update_plan(*parse_manifest(manifest.dump()), tmp.path(), forced, installed);
    EXPECT_TRUE(p) << (p ? "" : p.error().text);
    return p ? *p : PatchPlan{};
  }
  std::vector<std::string> names(const PatchPlan& p) {
    std::vector<std::string> out;
    for (const auto& d : p.downloads) out.push_back(d.kind == "pack" ? d.fileName : d.url.substr(14, 4));
    return out;
  }
  std::string blob(const std::string& path) {
    for (const auto& f : manifest["files"])
      if (f["path"] == path) return f["blob"]["sha256"].get<std::string>().substr(0, 4);
    return "";
  }

  tovra::testing::TempDir tmp;
  testing::Build old_build, new_build;
  ordered_json manifest;
};

TEST_F(Plan, PackForPatchableFilesBlobsForTheRest) {
  const PatchPlan p = plan();
  EXPECT_EQ(p.route, "mixed");
  EXPECT_EQ(names(p), (std::vector<std::string>{"from-41.wvk", blob("c.dll")}));
  EXPECT_EQ(p.changedFiles, 3u);
  EXPECT_EQ(p.unchangedFiles, 3u);
  EXPECT_EQ(p.downloads[1].url, "https://cdn/b/" + manifest["files"][2]["blob"]["sha256"].get<std::string>() + ".zst");
  std::uint64_t sum = 0;
  for (const auto& d : p.downloads) sum += d.size;
  EXPECT_EQ(p.downloadBytes, sum);
  const auto j = plan_to_json(p);
  EXPECT_EQ(j["installerSize"], 1234);
  EXPECT_EQ(j["downloads"][0]["kind"], "pack");
}

TEST_F(Plan, Routes) {
  struct Case {
    std::string name;
    std::function<void(Plan&)> change;
    std::set<std::string> forced;
    std::string route;
    std::vector<std::string> downloads;  // "pack" or a file whose blob is listed
  };
  const std::vector<Case> cases{
      {"forced file beside a pack file", [](Plan&) {}, {"a.dll", "nothing.dll", "same.txt"}, "mixed", {"pack", "a.dll", "c.dll"}},
      {"pack larger than its blobs", [](Plan& t) { t.manifest["deltas"][0]["size"] = 1000000; }, {}, "blobs", {"c.dll", "a.dll", "b.dll"}},
      {"pack equal to its blobs",
       [](Plan& t) {
         t.manifest["deltas"][0]["size"] = t.manifest["files"][0]["blob"]["size"].get<std::uint64_t>() +
                                           t.manifest["files"][1]["blob"]["size"].get<std::uint64_t>();
       },
       {}, "mixed", {"pack", "c.dll"}},
      {"no pack from the installed build", [](Plan& t) { t.manifest["deltas"][0]["fromBuild"] = 40; }, {}, "blobs", {"a.dll", "b.dll", "c.dll"}},
      {"pack with no entries", [](Plan& t) { t.manifest["deltas"][0]["entries"] = ordered_json::array(); }, {}, "blobs", {"a.dll", "b.dll", "c.dll"}},
      {"file missing from the install folder", [](Plan& t) { fs::remove(t.tmp.path() / "a.dll"); }, {}, "mixed", {"pack", "a.dll", "c.dll"}},
      {"installed content matches no pack entry", [](Plan& t) { write_text(t.tmp.path() / "b.dll", "other b"); }, {}, "mixed", {"pack", "b.dll", "c.dll"}},
      {"nothing changed",
       [](Plan& t) {
         testing::write_build(t.new_build, t.tmp.path());
       },
       {}, "none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plan& t = *this;
    const ordered_json saved = manifest;
    testing::write_build(old_build, tmp.path());
    fs::remove(tmp.path() / "c.dll");
    c.change(t);
    const PatchPlan p = plan(c.forced);
    EXPECT_EQ(p.route, c.route);
    std::vector<std::string> expected;
    for (const auto& d : c.downloads) expected.push_back(d == "pack" ? "from-41.wvk" : blob(d));
    EXPECT_EQ(names(p), expected);
    manifest = saved;
  }
}

TEST_F(Plan, IdenticalChangedFilesShareOneBlob) {
  new_build.files["b.dll"] = "new a";
  manifest = testing::release_manifest(new_build, "https://cdn/b/");
  const PatchPlan p = plan();
  EXPECT_EQ(p.changedFiles, 3u);
  EXPECT_EQ(p.downloads.size(), 2u);  // a.dll and b.dll share a blob; c.dll
}

TEST_F(Plan, WebsiteOnlyAndNotNewer) {
  manifest["apply"] = "websiteOnly";
  manifest.erase("installer");
  const PatchPlan p = plan();
  EXPECT_EQ(p.route, "website");
  EXPECT_TRUE(p.downloads.empty());
  EXPECT_EQ(p.changedFiles + p.unchangedFiles + p.downloadBytes, 0u);
  const auto j = plan_to_json(p);
  EXPECT_TRUE(j["installerUrl"].is_null());
  EXPECT_TRUE(j["installerSize"].is_null());

  auto refused = build_update_plan(*parse_manifest(manifest.dump()), tmp.path(), {}, 42);
  ASSERT_FALSE(refused);
  EXPECT_EQ(fmt_updater_error(refused.error()), "manifest: build 42 is not newer than the installed build 42");
}

}  // namespace
}  // namespace tovra::update
