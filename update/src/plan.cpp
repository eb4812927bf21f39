#include "update/src/plan.h"

#include <map>

#include <fmt/format.h>

namespace tovra::update {

std::string pack_file_name(std::uint64_t from_build) { return fmt::format("from-{}.wvk", from_build); }
std::string blob_file_name(const std::string& blob_sha256) { return blob_sha256 + ".zst"; }

Result<PatchPlan> build_update_plan(const Manifest& m, const fs::path& install_dir,
                                    const std::set<std::string>& forced_paths, std::uint64_t installed_build) {
  if (installed_build >= m.buildNumber)
    return fail(ErrorKind::ManifestInvalid,
                fmt::format("build {} is not newer than the installed build {}", m.buildNumber, installed_build));
  PatchPlan plan;
  plan.version = m.version;
  plan.buildNumber = m.buildNumber;
  plan.applierPath = m.applier.path;
  plan.applierSha256 = m.applier.sha256;
  plan.executable = m.executable;
  if (m.installer) {
    plan.installerUrl = m.installer->url;
    plan.installerSize = m.installer->size;
  }
  if (m.apply != "auto") {
    plan.route = "website";
    return plan;
  }
  std::map<std::string, std::string> installed;
  for (const FileEntry& f : m.files) {
    if (auto d = sha256_file(join_release_path(install_dir, f.path))) installed[f.path] = d->sha256;
  }
  const DeltaRef* pack = nullptr;
  for (const DeltaRef& d : m.deltas) {
    if (d.fromBuild == installed_build) {
      pack = &d;
      break;
    }
  }
  std::vector<const FileEntry*> blob_list;
  std::vector<const FileEntry*> pack_list;
  for (const FileEntry& f : m.files) {
    const auto digest = installed.find(f.path);
    if (digest != installed.end() && digest->second == f.sha256) {
      ++plan.unchangedFiles;
      continue;
    }
    ++plan.changedFiles;
    if (forced_paths.contains(f.path)) {
      blob_list.push_back(&f);
      continue;
    }
    bool patchable = false;
    if (pack != nullptr && !pack->entries.empty() && digest != installed.end()) {
      for (const DeltaEntry& e : pack->entries) {
        if (e.path == f.path && e.fromSha256 == digest->second) {
          patchable = true;
          break;
        }
      }
    }
    (patchable ? pack_list : blob_list).push_back(&f);
  }
  bool pack_used = false;
  if (pack != nullptr && !pack_list.empty()) {
    std::uint64_t blob_sum = 0;
    for (const FileEntry* f : pack_list) blob_sum += f->blob.size;
    if (blob_sum < pack->size) {
      blob_list.insert(blob_list.end(), pack_list.begin(), pack_list.end());
    } else {
      plan.downloads.push_back({"pack", pack->url, pack_file_name(pack->fromBuild), pack->size, pack->sha256});
      pack_used = true;
    }
  }
  std::set<std::string> listed;
  for (const FileEntry* f : blob_list) {
    if (!listed.insert(f->blob.sha256).second) continue;
    plan.downloads.push_back(
        {"blob", m.blobBaseUrl + f->blob.sha256 + ".zst", blob_file_name(f->blob.sha256), f->blob.size, f->blob.sha256});
  }
  for (const PatchDownload& d : plan.downloads) plan.downloadBytes += d.size;
  if (plan.changedFiles == 0) plan.route = "none";
  else if (pack_used) plan.route = blob_list.empty() ? "pack" : "mixed";
  else plan.route = "blobs";
  return plan;
}

nlohmann::json plan_to_json(const PatchPlan& p) {
  nlohmann::json downloads = nlohmann::json::array();
  for (const PatchDownload& d : p.downloads) {
    downloads.push_back(
        {{"kind", d.kind}, {"url", d.url}, {"fileName", d.fileName}, {"size", d.size}, {"sha256", d.sha256}});
  }
  nlohmann::json j = {{"version", p.version},
                      {"buildNumber", p.buildNumber},
                      {"route", p.route},
                      {"downloads", downloads},
                      {"downloadBytes", p.downloadBytes},
                      {"unchangedFiles", p.unchangedFiles},
                      {"changedFiles", p.changedFiles},
                      {"applierPath", p.applierPath},
                      {"applierSha256", p.applierSha256},
                      {"executable", p.executable}};
  j["installerUrl"] = p.installerUrl ? nlohmann::json(*p.installerUrl) : nlohmann::json(nullptr);
  j["installerSize"] = p.installerSize ? nlohmann::json(*p.installerSize) : nlohmann::json(nullptr);
  return j;
}

}  // namespace tovra::update
