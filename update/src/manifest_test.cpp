#include "update/src/manifest.h"

#include <gtest/gtest.h>

#include "update/tests/update_kit.h"

namespace tovra::update {
namespace {

using testing::ordered_json;

const std::string kHash(64, 'a');
const std::string kHash2(64, 'b');

ordered_json valid() {
  testing::Build b{3041, "1.2.3", {{"tovra_app.exe", "app"}, {"tovra_update.exe", "applier"}, {"data/app.so", "lib"}}};
  b.executable = "tovra_app.exe";
  b.applier = "tovra_update.exe";
  ordered_json m = testing::release_manifest(b, "https://cdn.example/blobs/");
  m["deltas"].push_back({{"fromBuild", 3040}, {"url", "https://cdn.example/p.wvk"}, {"size", 10}, {"sha256", kHash},
                         {"entries", {{{"path", "data/app.so"}, {"fromSha256", kHash2}}}}});
  return m;
}

std::string parse_error(const std::string& text) {
  auto m = parse_manifest(text);
  return m ? std::string("ok") : m.error().text;
}

std::string validation_error(const ordered_json& m) {
  auto parsed = parse_manifest(m.dump());
  if (!parsed) return "parse: " + parsed.error().text;
  auto v = validate_manifest(*parsed);
  return v ? std::string("ok") : v.error().text;
}

TEST(ParseManifest, ReadsTheRecordsAndIgnoresUndeclaredMembers) {
  ordered_json m = valid();
  m["notes"] = {{"deep", {{{{"x", {1, 2, {3}}}}}}}};
  m["files"][0]["extra"] = "ignored";
  m["BuildNumber"] = 7;
  auto parsed = parse_manifest(m.dump(2));
  ASSERT_TRUE(parsed) << parsed.error().text;
  EXPECT_EQ(parsed->buildNumber, 3041u);
  EXPECT_EQ(parsed->files.size(), 3u);
  EXPECT_EQ(parsed->deltas.at(0).entries.at(0).path, "data/app.so");
  ASSERT_TRUE(parsed->installer);

  m.erase("installer");
  m.erase("deltas");
  parsed = parse_manifest(m.dump());
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->installer);
  EXPECT_TRUE(parsed->deltas.empty());
  m["installer"] = nullptr;
  EXPECT_FALSE(parse_manifest(m.dump())->installer);
}

TEST(ParseManifest, ReportsTheFirstFaultWithItsPosition) {
  auto with = [](auto change) {
    ordered_json m = valid();
    change(m);
    return m.dump();
  };
  const std::vector<std::pair<std::string, std::string>> cases{
      {with([](ordered_json& m) { m.erase("buildNumber"); }), "missing field `buildNumber`"},
      {with([](ordered_json& m) { m["files"][0].erase("blob"); }), "missing field `blob`"},
      {with([](ordered_json& m) { m["deltas"] = nullptr; }), "invalid type: null, expected a sequence"},
      {with([](ordered_json& m) { m["buildNumber"] = 12.0; }), "invalid type: floating point `12.0`, expected u64"},
      {with([](ordered_json& m) { m["files"][0]["size"] = -1; }), "invalid value: integer `-1`, expected u64"},
      {with([](ordered_json& m) { m["schemaVersion"] = 4294967296ull; }),
       "invalid value: integer `4294967296`, expected u32"},
      {with([](ordered_json& m) { m["files"][0]["blob"] = "x"; }), "invalid type: string \"x\", expected struct Blob"},
      {"\"text\"", "invalid type: string \"text\", expected struct Manifest"},
      {valid().dump() + "x", "trailing characters"},
      {"\xEF\xBB\xBF" + valid().dump(), "expected value"},
      {R"({"files":[],"files":[]})", "duplicate field `files`"},
      {"{\"notes\":" + std::string(500, '[') + std::string(500, ']') + "}", "missing field `schemaVersion`"},
  };
  for (const auto& [text, fault] : cases) {
    const std::string error = parse_error(text);
    EXPECT_TRUE(error.starts_with("not a manifest: " + fault + " at line ")) << error;
  }
  EXPECT_EQ(parse_error("{\n  \"files\": [],\n  \"files\": []}"), "not a manifest: duplicate field `files` at line 3 column 3");
}

TEST(ValidateManifest, AppliesTheRulesInOrder) {
  struct Case {
    std::function<void(ordered_json&)> change;
    std::string error;
  };
  const std::vector<Case> cases{
      {[](ordered_json&) {}, "ok"},
      {[](ordered_json& m) { m["schemaVersion"] = 2; m["packageId"] = "x"; }, "schema 2 is not one this build understands"},
      {[](ordered_json& m) { m["platform"] = "Windows"; }, "made for tovra_app on Windows, not for this app"},
      {[](ordered_json& m) { m["version"] = " \u3000 "; }, "no version or build number"},
      {[](ordered_json& m) { m["buildNumber"] = 0; }, "no version or build number"},
      {[](ordered_json& m) { m["apply"] = "Auto"; }, "unknown apply mode Auto"},
      {[](ordered_json& m) { m["files"] = ordered_json::array(); }, "0 files"},
      {[](ordered_json& m) { m["blobBaseUrl"] = "https://cdn"; }, "blobBaseUrl must end with a slash"},
      {[](ordered_json& m) { m["files"][0]["path"] = "a//b"; }, "a//b is not a safe path inside the app folder"},
      {[](ordered_json& m) { m["files"][0]["path"] = "Data/App.so"; m["files"][2]["path"] = "data/app.so"; },
       "data/app.so is listed twice"},
      {[](ordered_json& m) { m["files"][0]["path"] = "ΟΔΟΣ"; m["files"][1]["path"] = "οδος"; }, "οδος is listed twice"},
      {[](ordered_json& m) { m["files"][0]["sha256"] = std::string(64, 'A'); },
       "data/app.so has a hash that is not lowercase SHA-256"},
      {[](ordered_json& m) { m["files"][0]["blob"]["sha256"] = std::string(63, 'a'); },
       "data/app.so has a hash that is not lowercase SHA-256"},
      {[](ordered_json& m) { m["files"][0]["size"] = 1073741825; }, "data/app.so is too large"},
      {[](ordered_json& m) {
         for (auto& f : m["files"]) f["size"] = 1073741824;
         for (const char* extra : {"four", "five"}) {
           m["files"].push_back(m["files"][0]);
           m["files"].back()["path"] = extra;
         }
         m["files"].back()["size"] = 1;
       },
       "the release is too large"},
      {[](ordered_json& m) { m["executable"] = "TOVRA_APP.EXE"; }, "TOVRA_APP.EXE is not one of the release's files"},
      {[](ordered_json& m) { m["applier"]["path"] = "x.exe"; }, "x.exe is not one of the release's files"},
      {[](ordered_json& m) {
         std::string h = m["applier"]["sha256"];
         for (char& c : h) c = static_cast<char>(std::toupper(c));
         m["applier"]["sha256"] = h;
       },
       "the applier's hash does not match its file entry"},
      {[](ordered_json& m) { m["deltas"][0]["fromBuild"] = 3041; }, "a patch pack from build 3041 is not older than this release"},
      {[](ordered_json& m) { m["deltas"][0]["fromBuild"] = 0; }, "a patch pack from build 0 is not older than this release"},
      {[](ordered_json& m) { m["deltas"].push_back(m["deltas"][0]); }, "two patch packs from build 3040"},
      {[](ordered_json& m) { m["deltas"][0]["sha256"] = "x"; }, "https://cdn.example/p.wvk has a hash that is not lowercase SHA-256"},
      {[](ordered_json& m) { m["deltas"][0]["size"] = 4294967297ull; }, "a patch pack is too large"},
      {[](ordered_json& m) { m["deltas"][0]["entries"][0]["path"] = "gone.dll"; }, "a patch names gone.dll, which is not a file"},
      {[](ordered_json& m) { m["deltas"][0]["entries"][0] = {{"path", "gone.dll"}, {"fromSha256", "X"}}; },
       "gone.dll has a hash that is not lowercase SHA-256"},
      {[](ordered_json& m) { m["installer"]["sha256"] = "no"; }, "https://example.invalid/setup.exe has a hash that is not lowercase SHA-256"},
      {[](ordered_json& m) { m["installer"]["url"] = ""; }, "ok"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ordered_json m = valid();
    cases[i].change(m);
    EXPECT_EQ(validation_error(m), cases[i].error) << "case " << i;
  }
}

TEST(ValidateManifest, FileCountLimits) {
  for (const auto& [count, ok] : std::vector<std::pair<int, bool>>{{5000, true}, {5001, false}}) {
    ordered_json m = valid();
    ordered_json entry = m["files"][0];
    for (int i = 3; i < count; ++i) {
      entry["path"] = "f/" + std::to_string(i);
      m["files"].push_back(entry);
    }
    EXPECT_EQ(validation_error(m), ok ? "ok" : "5001 files");
  }
}

TEST(CheckSafePath, Table) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"/app.exe", false}, {"app/", false},         {"a//b.dll", false},     {"./a.dll", false},
      {"a/../b.dll", false}, {"data\\app.so", false}, {"C:/x.dll", false},   {"name.", false},
      {"name ", false},    {"bin/con", false},      {"Aux.txt", false},      {"lpt1.log", false},
      {"COM0", false},     {"a|b", false},          {"a\tb", false},         {"a\u0085b", false},
      {std::string(241, 'a'), false}, {"", false},  {"data/app.so", true},   {".hidden/x", true},
      {"console.dll", true}, {"COM10.txt", true},   {"aux_", true},          {"données/é.txt", true},
      {std::string(240, 'a'), true},
  };
  for (const auto& [path, ok] : cases) {
    auto r = check_safe_path(path);
    EXPECT_EQ(r.has_value(), ok) << path;
    if (!r) {
      EXPECT_EQ(r.error().text, path + " is not a safe path inside the app folder");
    }
  }
}

}  // namespace
}  // namespace tovra::update
