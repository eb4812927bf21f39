#include "update/src/manifest.h"

#include <unordered_set>

#include <fmt/format.h>

#include "platform/json_record_reader.h"
#include "update/src/text.h"

namespace tovra::update {

namespace {

constexpr std::uint64_t kMaxFileSize = 1073741824ull;
constexpr std::uint64_t kMaxReleaseSize = 4294967296ull;
constexpr std::uint64_t kMaxPackSize = 4294967296ull;
constexpr std::size_t kMaxFiles = 5000;

using platform::JsonMembers;
using platform::JsonShape;

JsonShape blob(Blob& b) {
  return JsonShape::record("Blob", [&b]() -> JsonMembers {
    return {{"size", JsonShape::whole(b.size)}, {"sha256", JsonShape::text(b.sha256)}};
  });
}

JsonShape file_entry(FileEntry& e) {
  return JsonShape::record("FileEntry", [&e]() -> JsonMembers {
    return {{"path", JsonShape::text(e.path)},
            {"size", JsonShape::whole(e.size)},
            {"sha256", JsonShape::text(e.sha256)},
            {"blob", blob(e.blob)}};
  });
}

JsonShape delta_entry(DeltaEntry& e) {
  return JsonShape::record("DeltaEntry", [&e]() -> JsonMembers {
    return {{"path", JsonShape::text(e.path)}, {"fromSha256", JsonShape::text(e.fromSha256)}};
  });
}

JsonShape delta_ref(DeltaRef& d) {
  return JsonShape::record("DeltaRef", [&d]() -> JsonMembers {
    return {{"fromBuild", JsonShape::whole(d.fromBuild)},
            {"url", JsonShape::text(d.url)},
            {"size", JsonShape::whole(d.size)},
            {"sha256", JsonShape::text(d.sha256)},
            {"entries", JsonShape::list(d.entries, delta_entry)}};
  });
}

JsonShape applier(Applier& a) {
  return JsonShape::record("Applier", [&a]() -> JsonMembers {
    return {{"path", JsonShape::text(a.path)}, {"sha256", JsonShape::text(a.sha256)}};
  });
}

// Absent or null: no installer.
JsonShape installer(std::optional<Installer>& out) {
  return JsonShape::record("Installer",
                           [&out]() -> JsonMembers {
                             Installer& i = out.emplace();
                             return {{"url", JsonShape::text(i.url)},
                                     {"size", JsonShape::whole(i.size)},
                                     {"sha256", JsonShape::text(i.sha256)}};
                           })
      .orNull([&out] { out.reset(); });
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view bytes) {
  Manifest m;
  const auto shape = JsonShape::record("Manifest", [&m]() -> JsonMembers {
    return {{"schemaVersion", JsonShape::whole(m.schemaVersion)},
            {"packageId", JsonShape::text(m.packageId)},
            {"platform", JsonShape::text(m.platform)},
            {"arch", JsonShape::text(m.arch)},
            {"channel", JsonShape::text(m.channel)},
            {"version", JsonShape::text(m.version)},
            {"buildNumber", JsonShape::whole(m.buildNumber)},
            {"apply", JsonShape::text(m.apply)},
            {"executable", JsonShape::text(m.executable)},
            {"blobBaseUrl", JsonShape::text(m.blobBaseUrl)},
            {"files", JsonShape::list(m.files, file_entry)},
            {"deltas", JsonShape::list(m.deltas, delta_ref), true},
            {"applier", applier(m.applier)},
            {"installer", installer(m.installer), true}};
  });
  if (auto r = platform::readJson(bytes, shape); !r)
    return fail(ErrorKind::ManifestInvalid, "not a manifest: " + r.error().text());
  return m;
}

Status check_safe_path(std::string_view path) {
  auto refuse = [&] { return fail(ErrorKind::ManifestInvalid, fmt::format("{} is not a safe path inside the app folder", path)); };
  if (path.empty() || path.size() > 240 || path.front() == '/' || path.back() == '/') return refuse();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view seg = path.substr(start, slash - start);
    if (seg.empty() || seg == "." || seg == "..") return refuse();
    if (seg.back() == ' ' || seg.back() == '.') return refuse();
    for (std::size_t i = 0; i < seg.size(); ++i) {
      const auto b = static_cast<unsigned char>(seg[i]);
      if (b < 0x20 || b == 0x7F) return refuse();
      // U+0080..U+009F are encoded as C2 80..C2 9F.
      if (b == 0xC2 && i + 1 < seg.size()) {
        const auto n = static_cast<unsigned char>(seg[i + 1]);
        if (n >= 0x80 && n <= 0x9F) return refuse();
      }
      switch (seg[i]) {
        case '"': case '*': case ':': case '<': case '>': case '?': case '\\': case '|': return refuse();
        default: break;
      }
    }
    std::string stem(seg.substr(0, seg.find('.')));
    for (char& ch : stem) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return refuse();
    if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9')
      return refuse();
    start = slash + 1;
  }
  return {};
}

Status check_lower_sha256(std::string_view hash, std::string_view label) {
  bool ok = hash.size() == 64;
  for (const char ch : hash) {
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) ok = false;
  }
  if (!ok) return fail(ErrorKind::ManifestInvalid, fmt::format("{} has a hash that is not lowercase SHA-256", label));
  return {};
}

const FileEntry* find_file_entry(const Manifest& manifest, std::string_view path) {
  for (const FileEntry& f : manifest.files) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

Status validate_manifest(const Manifest& m) {
  auto bad = [](std::string text) { return fail(ErrorKind::ManifestInvalid, std::move(text)); };
  if (m.schemaVersion != 1) return bad(fmt::format("schema {} is not one this build understands", m.schemaVersion));
  if (m.packageId != "tovra_app" || m.platform != "windows")
    return bad(fmt::format("made for {} on {}, not for this app", m.packageId, m.platform));
  if (trim_unicode_space(m.version).empty() || m.buildNumber == 0) return bad("no version or build number");
  if (m.apply != "auto" && m.apply != "websiteOnly") return bad(fmt::format("unknown apply mode {}", m.apply));
  if (m.files.empty() || m.files.size() > kMaxFiles) return bad(fmt::format("{} files", m.files.size()));
  if (m.blobBaseUrl.empty() || m.blobBaseUrl.back() != '/') return bad("blobBaseUrl must end with a slash");
  std::unordered_set<std::string> seen;
  std::uint64_t total = 0;
  for (const FileEntry& f : m.files) {
    if (auto r = check_safe_path(f.path); !r) return r;
    if (!seen.insert(unicode_lower(f.path)).second) return bad(fmt::format("{} is listed twice", f.path));
    if (auto r = check_lower_sha256(f.sha256, f.path); !r) return r;
    if (auto r = check_lower_sha256(f.blob.sha256, f.path); !r) return r;
    if (f.size > kMaxFileSize) return bad(fmt::format("{} is too large", f.path));
    total += f.size;
    if (f.blob.size > kMaxFileSize) return bad(fmt::format("{} is too large", f.path));
  }
  if (total > kMaxReleaseSize) return bad("the release is too large");
  if (find_file_entry(m, m.executable) == nullptr)
    return bad(fmt::format("{} is not one of the release's files", m.executable));
  const FileEntry* applier = find_file_entry(m, m.applier.path);
  if (applier == nullptr) return bad(fmt::format("{} is not one of the release's files", m.applier.path));
  if (applier->sha256 != m.applier.sha256) return bad("the applier's hash does not match its file entry");
  std::unordered_set<std::uint64_t> builds;
  for (const DeltaRef& d : m.deltas) {
    if (d.fromBuild < 1 || d.fromBuild >= m.buildNumber)
      return bad(fmt::format("a patch pack from build {} is not older than this release", d.fromBuild));
    if (!builds.insert(d.fromBuild).second) return bad(fmt::format("two patch packs from build {}", d.fromBuild));
    if (auto r = check_lower_sha256(d.sha256, d.url); !r) return r;
    if (d.size > kMaxPackSize) return bad("a patch pack is too large");
    for (const DeltaEntry& e : d.entries) {
      if (auto r = check_lower_sha256(e.fromSha256, e.path); !r) return r;
      if (find_file_entry(m, e.path) == nullptr) return bad(fmt::format("a patch names {}, which is not a file", e.path));
    }
  }
  if (m.installer) {
    if (auto r = check_lower_sha256(m.installer->sha256, m.installer->url); !r) return r;
  }
  return {};
}

}  // namespace tovra::update
