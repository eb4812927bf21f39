#pragma once
// Staging: rebuilds the next folder from installed files, the patch pack of
// the installed build and blobs, then verifies it against the signed manifest.
// The install folder and the downloads folder are only read.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/src/error.h"
#include "update/src/fsutil/fsutil.h"
#include "update/src/manifest.h"

namespace tovra::update {

struct StageReady {
  std::uint64_t files = 0;
  std::uint64_t reused = 0;
  std::uint64_t patched = 0;
  std::uint64_t unpacked = 0;
};

struct StageOutcome {
  std::vector<std::string> needBlobs;  // non-empty: the next folder was removed
  StageReady ready;
};

using ProgressSink = std::function<void(std::uint64_t done, std::uint64_t total)>;

Result<StageOutcome> stage_next_folder(const Manifest& manifest, const fs::path& install_dir,
                                       const fs::path& downloads_dir, const fs::path& next_dir,
                                       std::uint64_t installed_build, const ProgressSink& progress);
// `tick`, when set, is called while files are hashed.
Status verify_next_folder(const Manifest& manifest, const fs::path& folder, const std::function<void()>& tick = {});
Status copy_uninstaller_files(const fs::path& install_dir, const fs::path& next_dir);
bool is_uninstaller_file(std::string_view name);

}  // namespace tovra::update
