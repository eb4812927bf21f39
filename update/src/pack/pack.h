#pragma once
// Reading patch packs and decoding patches and blobs (format: pack_format.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "update/src/error.h"
#include "update/src/fsutil/fsutil.h"

namespace tovra::update {

struct PackEntry {
  std::string path;
  std::string fromSha256;
  std::string toSha256;
  std::uint64_t toSize = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// A read pack: its entries in header order and the whole file's bytes, held
// either in memory or as a read-only map.
class PatchPack {
 public:
  std::vector<PackEntry> entries;
  std::string_view bytes() const;
  std::uint64_t data_start = 0;
  std::string_view patch(const PackEntry& entry) const {
    return bytes().substr(static_cast<std::size_t>(data_start + entry.offset), static_cast<std::size_t>(entry.length));
  }
  std::variant<std::string, MappedFile> storage;
};

Result<PatchPack> read_patch_pack(const fs::path& path);
Result<PatchPack> read_patch_pack_header(std::variant<std::string, MappedFile> bytes);
Result<std::string> apply_zstd_patch(std::string_view old_bytes, std::string_view patch, std::uint64_t expected_size);
Result<std::string> unpack_blob(std::string_view compressed, std::uint64_t expected_size);

}  // namespace tovra::update
