#pragma once
// Test kit for the applier: builds signed releases, blobs and patch packs from
// in-memory file sets, writes builds to folders, serves folders over HTTP on
// 127.0.0.1, runs the test build of tovra_update as a child process, and sets
// up a two-build scenario (N installed, N+1 staged) around the fake app.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_key.h"
#include "update/src/apply.h"

namespace tovra::update::testing {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // release path -> content
using ordered_json = nlohmann::ordered_json;

std::string zstd_compress(std::string_view data, int level = 3);
// A patch that turns `old_bytes` into `new_bytes` (old content as prefix).
std::string zstd_patch(std::string_view old_bytes, std::string_view new_bytes, int level = 3);

struct PackPart {
  std::string path;
  std::string old_bytes;
  std::string new_bytes;
};
// A .wvk holding one patch per part.
std::string make_pack(const std::vector<PackPart>& parts);
// A .wvk with the given header JSON text and data area.
std::string make_pack_raw(std::string_view header, std::string_view data);

struct Build {
  std::uint64_t number = 0;
  std::string version;
  Files files;
  std::string executable = "tovra_app";
  std::string applier = "tovra_update";
};

// The manifest of `build` with a file entry (and blob) per file.
ordered_json release_manifest(const Build& build, const std::string& blob_base_url);
// Adds the pack from `from` to `to` to the manifest's deltas; returns the pack.
std::string add_pack(ordered_json& manifest, const Build& from, const Build& to, const std::string& url);
// Writes every blob of `build` into `folder` as <sha256>.zst.
void write_blobs(const Build& build, const fs::path& folder);
void write_build(const Build& build, const fs::path& folder);

std::string sign_manifest(std::string_view manifest_bytes, const std::string& key_id = kTestKeyId);
// Writes files.json and files.json.sig into `folder`.
void write_signed(const fs::path& folder, const std::string& manifest_text);
void write_text(const fs::path& path, std::string_view bytes);
std::string read_text(const fs::path& path);

struct RunResult {
  int exit_status = -1;
  std::vector<nlohmann::json> lines;
  std::string raw;
};
// Runs the test build of tovra_update; `env` adds environment entries.
RunResult run_updater(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Serves `root` over HTTP on 127.0.0.1 (a free port) while it lives.
class FolderServer {
 public:
  explicit FolderServer(fs::path root);
  ~FolderServer();
  std::string base_url() const;  // "http://127.0.0.1:<port>/"
 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
// Downloads `url` into `path`.
bool download(const std::string& url, const fs::path& path);

// Two builds around the fake app: N installed in <root>/app, N+1 staged in
// <root>/app.next, with a pack and blobs in <root>/downloads.
struct Scenario {
  explicit Scenario(const fs::path& root, std::string new_verdict = "healthy", std::uint64_t from = 41);
  fs::path root, install, next, prev, failed, state, downloads, release;
  Build old_build, new_build;
  ordered_json manifest;
  Manifest parsed() const;
  ApplyRequest request(const TimingSettings& timings) const;
  // Re-signs and writes the manifest after a change.
  void publish() const;
  // Which builds the fake app started, in order.
  std::vector<std::uint64_t> launches() const;
  // launches(), once `count` starts have been noted (or after 3 s).
  std::vector<std::uint64_t> launches_after(std::size_t count) const;
  // The build number found in the install folder's fake-app.conf, or 0.
  std::uint64_t installed_build() const;
  void stage() const;
  void end_fake_apps() const;
};

TimingSettings short_timings();
const char* fake_app_path();

}  // namespace tovra::update::testing
