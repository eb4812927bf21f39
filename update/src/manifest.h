#pragma once
// files.json: the release manifest, its reading and its validation.
//
// The bytes are untrusted until their signature has verified; only then are
// they read with parse_manifest and checked with validate_manifest. A Manifest
// is never changed after that.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/src/error.h"

namespace tovra::update {

struct Blob {
  std::uint64_t size = 0;
  std::string sha256;
};

struct FileEntry {
  std::string path;
  std::uint64_t size = 0;
  std::string sha256;
  Blob blob;
};

struct DeltaEntry {
  std::string path;
  std::string fromSha256;
};

struct DeltaRef {
  std::uint64_t fromBuild = 0;
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
  std::vector<DeltaEntry> entries;
};

struct Applier {
  std::string path;
  std::string sha256;
};

struct Installer {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
};

struct Manifest {
  std::uint32_t schemaVersion = 0;
  std::string packageId;
  std::string platform;
  std::string arch;
  std::string channel;
  std::string version;
  std::uint64_t buildNumber = 0;
  std::string apply;
  std::string executable;
  std::string blobBaseUrl;
  std::vector<FileEntry> files;
  std::vector<DeltaRef> deltas;
  Applier applier;
  std::optional<Installer> installer;
};

// Reads files.json; failures are ManifestInvalid "not a manifest: <fault>".
Result<Manifest> parse_manifest(std::string_view bytes);
Status validate_manifest(const Manifest& manifest);
Status check_safe_path(std::string_view path);
Status check_lower_sha256(std::string_view hash, std::string_view label);
const FileEntry* find_file_entry(const Manifest& manifest, std::string_view path);

}  // namespace tovra::update
