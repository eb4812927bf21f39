#include "update/src/manifest.h"

#include <unordered_set>

#include <fmt/format.h>

#include "update/src/json_reader.h"
#include "update/src/text.h"

namespace tovra::update {

namespace {

constexpr std::uint64_t kU32Max = 0xFFFFFFFFull;
constexpr std::uint64_t kU64Max = ~0ull;
constexpr std::uint64_t kMaxFileSize = 1073741824ull;
constexpr std::uint64_t kMaxReleaseSize = 4294967296ull;
constexpr std::uint64_t kMaxPackSize = 4294967296ull;
constexpr std::size_t kMaxFiles = 5000;

using F = JsonCursor::Field;

JsonStatus read_text(JsonCursor& c, std::string& out) {
  auto s = c.read_string();
  if (!s) return std::unexpected(s.error());
  out = std::move(*s);
  return {};
}

template <class T>
JsonStatus read_number(JsonCursor& c, T& out, std::string_view expected, std::uint64_t max) {
  auto n = c.read_unsigned(expected, max);
  if (!n) return std::unexpected(n.error());
  out = static_cast<T>(*n);
  return {};
}

JsonStatus read_u64(JsonCursor& c, std::uint64_t& out) { return read_number(c, out, "u64", kU64Max); }

JsonStatus read_blob(JsonCursor& c, Blob& b) {
  return c.read_record("Blob", {F{"size"}, F{"sha256"}}, false, [&](std::size_t i) -> JsonStatus {
    if (i == 0) return read_u64(c, b.size);
    return read_text(c, b.sha256);
  });
}

JsonStatus read_file_entry(JsonCursor& c, FileEntry& e) {
  return c.read_record("FileEntry", {F{"path"}, F{"size"}, F{"sha256"}, F{"blob"}}, false,
                       [&](std::size_t i) -> JsonStatus {
                         switch (i) {
                           case 0: return read_text(c, e.path);
                           case 1: return read_u64(c, e.size);
                           case 2: return read_text(c, e.sha256);
                           default: return read_blob(c, e.blob);
                         }
                       });
}

JsonStatus read_delta_entry(JsonCursor& c, DeltaEntry& e) {
  return c.read_record("DeltaEntry", {F{"path"}, F{"fromSha256"}}, false, [&](std::size_t i) -> JsonStatus {
    if (i == 0) return read_text(c, e.path);
    return read_text(c, e.fromSha256);
  });
}

JsonStatus read_delta_ref(JsonCursor& c, DeltaRef& d) {
  return c.read_record("DeltaRef", {F{"fromBuild"}, F{"url"}, F{"size"}, F{"sha256"}, F{"entries"}}, false,
                       [&](std::size_t i) -> JsonStatus {
                         switch (i) {
                           case 0: return read_u64(c, d.fromBuild);
                           case 1: return read_text(c, d.url);
                           case 2: return read_u64(c, d.size);
                           case 3: return read_text(c, d.sha256);
                           default:
                             return c.read_list([&]() -> JsonStatus {
                               d.entries.emplace_back();
                               return read_delta_entry(c, d.entries.back());
                             });
                         }
                       });
}

JsonStatus read_applier(JsonCursor& c, Applier& a) {
  return c.read_record("Applier", {F{"path"}, F{"sha256"}}, false, [&](std::size_t i) -> JsonStatus {
    if (i == 0) return read_text(c, a.path);
    return read_text(c, a.sha256);
  });
}

JsonStatus read_installer(JsonCursor& c, std::optional<Installer>& out) {
  if (c.peek() == JsonCursor::Next::Null) {
    out.reset();
    return c.read_null();
  }
  Installer inst;
  auto r = c.read_record("Installer", {F{"url"}, F{"size"}, F{"sha256"}}, false, [&](std::size_t i) -> JsonStatus {
    switch (i) {
      case 0: return read_text(c, inst.url);
      case 1: return read_u64(c, inst.size);
      default: return read_text(c, inst.sha256);
    }
  });
  if (!r) return r;
  out = std::move(inst);
  return {};
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view bytes) {
  JsonCursor c(bytes);
  Manifest m;
  const std::vector<F> fields{F{"schemaVersion"}, F{"packageId"}, F{"platform"}, F{"arch"},
                              F{"channel"},       F{"version"},   F{"buildNumber"}, F{"apply"},
                              F{"executable"},    F{"blobBaseUrl"}, F{"files"},   F{"deltas", true},
                              F{"applier"},       F{"installer", true}};
  auto r = c.read_record("Manifest", fields, false, [&](std::size_t i) -> JsonStatus {
    switch (i) {
      case 0: return read_number(c, m.schemaVersion, "u32", kU32Max);
      case 1: return read_text(c, m.packageId);
      case 2: return read_text(c, m.platform);
      case 3: return read_text(c, m.arch);
      case 4: return read_text(c, m.channel);
      case 5: return read_text(c, m.version);
      case 6: return read_u64(c, m.buildNumber);
      case 7: return read_text(c, m.apply);
      case 8: return read_text(c, m.executable);
      case 9: return read_text(c, m.blobBaseUrl);
      case 10:
        return c.read_list([&]() -> JsonStatus {
          m.files.emplace_back();
          return read_file_entry(c, m.files.back());
        });
      case 11:
        return c.read_list([&]() -> JsonStatus {
          m.deltas.emplace_back();
          return read_delta_ref(c, m.deltas.back());
        });
      case 12: return read_applier(c, m.applier);
      default: return read_installer(c, m.installer);
    }
  });
  if (r) r = c.expect_end();
  if (!r) return fail(ErrorKind::ManifestInvalid, "not a manifest: " + r.error().text());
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
