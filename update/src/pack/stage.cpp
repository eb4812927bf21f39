#include "update/src/pack/stage.h"

#include <optional>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "update/src/pack/pack.h"
#include "update/src/plan.h"
#include "update/src/text.h"

namespace tovra::update {

namespace {

bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<PatchPack> open_pack(const Manifest& m, const fs::path& downloads_dir, std::uint64_t installed_build) {
  const DeltaRef* ref = nullptr;
  for (const DeltaRef& d : m.deltas) {
    if (d.fromBuild == installed_build) {
      ref = &d;
      break;
    }
  }
  if (ref == nullptr) return std::nullopt;
  const fs::path path = downloads_dir / pack_file_name(ref->fromBuild);
  auto digest = sha256_file(path);
  if (!digest || digest->sha256 != ref->sha256 || digest->size != ref->size) return std::nullopt;
  auto pack = read_patch_pack(path);
  if (!pack) return std::nullopt;
  return std::move(*pack);
}

// The patched content of `file`, or nullopt when the pack cannot make it.
// `installed` holds the installed file's bytes, read once, with their hash.
std::optional<std::string> try_patch(const PatchPack& pack, const FileEntry& file,
                                     const std::optional<std::pair<std::string, std::string>>& installed) {
  const PackEntry* entry = nullptr;
  for (const PackEntry& e : pack.entries) {
    if (e.path == file.path) {
      entry = &e;
      break;
    }
  }
  if (entry == nullptr || !installed) return std::nullopt;
  const auto& [old_bytes, old_sha] = *installed;
  if (entry->fromSha256 != old_sha || entry->toSha256 != file.sha256 || entry->toSize != file.size)
    return std::nullopt;
  auto result = apply_zstd_patch(old_bytes, pack.patch(*entry), entry->toSize);
  if (!result || sha256_hex(*result) != file.sha256) return std::nullopt;
  return std::move(*result);
}

}  // namespace

bool is_uninstaller_file(std::string_view name) {
  if (name.find('/') != std::string_view::npos || name.size() < 9) return false;
  if (!iequals_ascii(name.substr(0, 5), "unins")) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return iequals_ascii(ext, ".exe") || iequals_ascii(ext, ".dat") || iequals_ascii(ext, ".msg");
}

Status copy_uninstaller_files(const fs::path& install_dir, const fs::path& next_dir) {
  DIR* dir = ::opendir(install_dir.c_str());
  if (dir == nullptr) return {};
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!is_uninstaller_file(name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) {
    if (auto r = copy_file_over(install_dir / name, next_dir / name); !r) return r;
  }
  return {};
}

Status verify_next_folder(const Manifest& m, const fs::path& folder, const std::function<void()>& tick) {
  std::unordered_set<std::string> lowered;
  for (const FileEntry& f : m.files) {
    auto digest = sha256_file(join_release_path(folder, f.path), tick);
    if (!digest) return fail(ErrorKind::Mismatch, fmt::format("{} is missing from the new folder", f.path));
    if (digest->sha256 != f.sha256 || digest->size != f.size)
      return fail(ErrorKind::Mismatch, fmt::format("{} does not match the signed manifest", f.path));
    lowered.insert(unicode_lower(f.path));
    if (tick) tick();
  }
  auto listed = list_files(folder);
  if (!listed) return std::unexpected(listed.error());
  for (const std::string& path : *listed) {
    if (lowered.contains(unicode_lower(path)) || is_uninstaller_file(path)) continue;
    return fail(ErrorKind::Mismatch, fmt::format("{} is in the new folder but not in the signed manifest", path));
  }
  return {};
}

Result<StageOutcome> stage_next_folder(const Manifest& m, const fs::path& install_dir, const fs::path& downloads_dir,
                                       const fs::path& next_dir, std::uint64_t installed_build,
                                       const ProgressSink& progress) {
  if (m.apply != "auto") return fail(ErrorKind::ManifestInvalid, "this release must be installed with the installer");
  if (auto r = remove_tree_if_present(next_dir); !r) return std::unexpected(r.error());
  if (auto r = create_folders(next_dir); !r) return std::unexpected(r.error());
  const std::optional<PatchPack> pack = open_pack(m, downloads_dir, installed_build);

  StageOutcome outcome;
  StageReady& counts = outcome.ready;
  counts.files = m.files.size();
  const std::uint64_t total = m.files.size();
  // Programs keep their execute permission when they are written anew.
  auto mode_of = [&](const FileEntry& f) { return f.path == m.executable || f.path == m.applier.path ? 0755u : 0644u; };
  std::uint64_t index = 0;
  for (const FileEntry& f : m.files) {
    if (progress) progress(index++, total);
    const fs::path source = join_release_path(install_dir, f.path);
    const fs::path target = join_release_path(next_dir, f.path);
    // The installed file is read whole once and hashed from memory: the bytes
    // a patch is applied to are the very bytes whose hash was compared.
    std::optional<std::pair<std::string, std::string>> installed;
    if (auto bytes = read_file(source)) {
      std::string sha = sha256_hex(*bytes);
      installed.emplace(std::move(*bytes), std::move(sha));
    }
    std::optional<std::string> installed_sha;
    if (installed) installed_sha = installed->second;

    if (installed_sha && *installed_sha == f.sha256) {
      installed.reset();
      if (auto r = create_folders(target.parent_path()); !r) return std::unexpected(r.error());
      if (::link(source.c_str(), target.c_str()) != 0) {
        if (auto r = copy_file_over(source, target); !r) return std::unexpected(r.error());
        auto copy = sha256_file(target);
        if (!copy) return std::unexpected(copy.error());
        if (copy->sha256 != f.sha256 || copy->size != f.size)
          return fail(ErrorKind::Mismatch, fmt::format("{} changed while it was being copied", f.path));
      }
      ++counts.reused;
      continue;
    }

    if (pack) {
      if (auto patched = try_patch(*pack, f, installed)) {
        if (auto r = write_file_with_parents(target, *patched, mode_of(f)); !r) return std::unexpected(r.error());
        ++counts.patched;
        continue;
      }
    }

    installed.reset();
    auto blob = read_file(downloads_dir / blob_file_name(f.blob.sha256));
    if (!blob || blob->size() != f.blob.size || sha256_hex(*blob) != f.blob.sha256) {
      outcome.needBlobs.push_back(f.path);
      continue;
    }
    auto content = unpack_blob(*blob, f.size);
    if (!content) return std::unexpected(content.error());
    if (sha256_hex(*content) != f.sha256)
      return fail(ErrorKind::Mismatch, fmt::format("the blob for {} does not unpack to the signed file", f.path));
    if (auto r = write_file_with_parents(target, *content, mode_of(f)); !r) return std::unexpected(r.error());
    ++counts.unpacked;
  }
  if (progress) progress(total, total);
  if (!outcome.needBlobs.empty()) {
    if (auto r = remove_tree_if_present(next_dir); !r) return std::unexpected(r.error());
    return outcome;
  }
  if (auto r = copy_uninstaller_files(install_dir, next_dir); !r) return std::unexpected(r.error());
  if (auto r = verify_next_folder(m, next_dir); !r) return std::unexpected(r.error());
  return outcome;
}

}  // namespace tovra::update
