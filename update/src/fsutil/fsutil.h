#pragma once
// The applier's file operations. Each failure is an Io failure whose context is
// an operation word and the path ("rename /opt/tovra/journal.json").
//
// Files that matter are replaced atomically: written to "<name>.tmp", synced,
// renamed over the file, and the folder synced.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>

#include "update/src/error.h"

namespace tovra::update {

namespace fs = std::filesystem;

// Every file below `root` as a "/"-separated relative path, sorted by bytes.
// Links are listed and never entered; empty folders contribute nothing.
Result<std::vector<std::string>> list_files(const fs::path& root);
Result<std::string> read_file(const fs::path& path);
// `mode` is the new file's permission bits.
Status write_file_with_parents(const fs::path& path, std::string_view bytes, unsigned mode = 0644);
Status atomic_write_file(const fs::path& path, std::string_view bytes);
Status remove_tree_if_present(const fs::path& path);
Status remove_file_if_present(const fs::path& path);

struct FileDigest {
  std::string sha256;  // 64 lower-case hex characters
  std::uint64_t size = 0;
};
// Streams the file through SHA-256 in 64 KiB chunks. `tick`, when set, is
// called after every chunk (long hashing keeps heartbeats alive through it).
Result<FileDigest> sha256_file(const fs::path& path, const std::function<void()>& tick = {});

// A running SHA-256.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view bytes);
  std::array<std::uint8_t, 32> finish();

 private:
  EVP_MD_CTX* ctx_;
};
std::array<std::uint8_t, 32> finish_sha256(Sha256& running);
std::string hex_lower(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);

// The native path of a "/"-separated release path under `root`.
fs::path join_release_path(const fs::path& root, std::string_view relative);

// Creates the folder and its missing parents ("create <folder>").
Status create_folders(const fs::path& folder);
// Copies a file over `to` ("copy <from>"), syncing the copy.
Status copy_file_over(const fs::path& from, const fs::path& to);
// Makes renames and creations inside `folder` durable; failures are ignored.
void sync_folder(const fs::path& folder);
// Flushes every file and folder below `root` to the disk; failures are ignored.
void sync_tree(const fs::path& root);
// A folder "exists" when its metadata can be read.
bool path_exists(const fs::path& path);
std::string path_text(const fs::path& path);

// A read-only memory map of a whole file (an empty file maps to no bytes).
class MappedFile {
 public:
  static Result<MappedFile> open(const fs::path& path);
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();
  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tovra::update
