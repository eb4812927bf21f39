#pragma once
// The update plan: what must be downloaded to turn the installed build into a
// release. Reads the install folder, writes nothing.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "update/src/error.h"
#include "update/src/fsutil/fsutil.h"
#include "update/src/manifest.h"

namespace tovra::update {

struct PatchDownload {
  std::string kind;  // "pack" or "blob"
  std::string url;
  std::string fileName;
  std::uint64_t size = 0;
  std::string sha256;
};

struct PatchPlan {
  std::string version;
  std::uint64_t buildNumber = 0;
  std::string route = "none";  // none, pack, blobs, mixed, website
  std::vector<PatchDownload> downloads;
  std::uint64_t downloadBytes = 0;
  std::uint64_t unchangedFiles = 0;
  std::uint64_t changedFiles = 0;
  std::string applierPath;
  std::string applierSha256;
  std::string executable;
  std::optional<std::string> installerUrl;
  std::optional<std::uint64_t> installerSize;
};

Result<PatchPlan> build_update_plan(const Manifest& manifest, const fs::path& install_dir,
                                    const std::set<std::string>& forced_paths, std::uint64_t installed_build);
nlohmann::json plan_to_json(const PatchPlan& plan);
std::string pack_file_name(std::uint64_t from_build);
std::string blob_file_name(const std::string& blob_sha256);

}  // namespace tovra::update
