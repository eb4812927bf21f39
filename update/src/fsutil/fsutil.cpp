#include "update/src/fsutil/fsutil.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovra::update {

std::string path_text(const fs::path& path) { return path.string(); }

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports a failure of the close itself.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Result<std::vector<std::string>> list_files(const fs::path& root) {
  std::vector<std::string> result;
  std::vector<std::pair<fs::path, std::string>> stack{{root, std::string()}};
  while (!stack.empty()) {
    auto [folder, prefix] = std::move(stack.back());
    stack.pop_back();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return fail_io("list", path_text(folder), last_os_error());
    while (true) {
      errno = 0;
      dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) {
          const auto ec = last_os_error();
          ::closedir(dir);
          return fail_io("list", path_text(folder), ec);
        }
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string relative = prefix.empty() ? std::string(name) : prefix + "/" + std::string(name);
      bool is_folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) is_folder = S_ISDIR(st.st_mode);
      }
      if (is_folder) stack.emplace_back(folder / std::string(name), std::move(relative));
      else result.push_back(std::move(relative));
    }
    ::closedir(dir);
  }
  std::sort(result.begin(), result.end());
  return result;
}

Result<std::string> read_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail_io("read", path_text(path), last_os_error());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail_io("read", path_text(path), last_os_error());
  if (S_ISDIR(st.st_mode)) return fail_io("read", path_text(path), std::make_error_code(std::errc::is_a_directory));
  // Read straight into the result, sized from the file; a file that grows
  // meanwhile is read to its end all the same.
  std::string out;
  std::size_t used = 0;
  std::size_t want = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  while (true) {
    if (used == out.size()) {
      const std::size_t grow = std::max<std::size_t>(want, 65536);
      out.resize_and_overwrite(used + grow, [](char*, std::size_t n) { return n; });
      want = out.size();
    }
    const ssize_t n = ::read(fd.get(), out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_io("read", path_text(path), last_os_error());
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return out;
}

Status create_folders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail_io("create", path_text(folder), ec);
  return {};
}

Status write_file_with_parents(const fs::path& path, std::string_view bytes, unsigned mode) {
  if (path.has_parent_path()) {
    if (auto r = create_folders(path.parent_path()); !r) return r;
  }
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (fd.get() >= 0) ::fchmod(fd.get(), mode);
  if (fd.get() < 0 || !write_all(fd.get(), bytes) || !fd.close()) return fail_io("write", path_text(path), last_os_error());
  return {};
}

void sync_folder(const fs::path& folder) {
  Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

void sync_tree(const fs::path& root) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    Fd fd(::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() >= 0) ::fsync(fd.get());
  }
  sync_folder(root);
}

Status atomic_write_file(const fs::path& path, std::string_view bytes) {
  const fs::path parent = path.parent_path();
  if (!parent.empty()) {
    if (auto r = create_folders(parent); !r) return r;
  }
  fs::path temp = path;
  temp += ".tmp";
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return fail_io("create", path_text(temp), last_os_error());
  if (!write_all(fd.get(), bytes)) return fail_io("write", path_text(temp), last_os_error());
  if (::fsync(fd.get()) != 0) return fail_io("flush", path_text(temp), last_os_error());
  if (!fd.close()) return fail_io("flush", path_text(temp), last_os_error());
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail_io("rename", path_text(path), last_os_error());
  sync_folder(parent);
  return {};
}

Status remove_tree_if_present(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return fail_io("remove", path_text(path), ec);
  if (path.has_parent_path()) sync_folder(path.parent_path());
  return {};
}

Status remove_file_if_present(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return fail_io("remove", path_text(path), last_os_error());
  }
  return {};
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }
void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()); }
std::array<std::uint8_t, 32> Sha256::finish() {
  std::array<std::uint8_t, 32> out{};
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx_, out.data(), &n);
  return out;
}
std::array<std::uint8_t, 32> finish_sha256(Sha256& running) { return running.finish(); }

std::string hex_lower(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 h;
  h.update(bytes);
  return hex_lower(h.finish());
}

Result<FileDigest> sha256_file(const fs::path& path, const std::function<void()>& tick) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail_io("open", path_text(path), last_os_error());
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) return fail_io("read", path_text(path), std::make_error_code(std::errc::is_a_directory));
  Sha256 h;
  std::uint64_t count = 0;
  std::vector<char> buffer(65536);
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_io("read", path_text(path), last_os_error());
    }
    if (n == 0) break;
    h.update({buffer.data(), static_cast<std::size_t>(n)});
    count += static_cast<std::uint64_t>(n);
    if (tick) tick();
  }
  return FileDigest{hex_lower(h.finish()), count};
}

fs::path join_release_path(const fs::path& root, std::string_view relative) {
  fs::path out = root;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = relative.find('/', start);
    out /= std::string(relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

Status copy_file_over(const fs::path& from, const fs::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return fail_io("copy", path_text(from), last_os_error());
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return fail_io("copy", path_text(from), last_os_error());
  std::vector<char> buffer(1 << 20);
  while (true) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_io("copy", path_text(from), last_os_error());
    }
    if (n == 0) break;
    if (!write_all(out.get(), {buffer.data(), static_cast<std::size_t>(n)}))
      return fail_io("copy", path_text(from), last_os_error());
  }
  struct stat st {};
  if (::fstat(in.get(), &st) == 0) ::fchmod(out.get(), st.st_mode & 07777);
  if (!out.close()) return fail_io("copy", path_text(from), last_os_error());
  return {};
}

bool path_exists(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

Result<MappedFile> MappedFile::open(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail_io("read", path_text(path), last_os_error());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail_io("read", path_text(path), last_os_error());
  if (S_ISDIR(st.st_mode)) return fail_io("read", path_text(path), std::make_error_code(std::errc::is_a_directory));
  MappedFile m;
  if (st.st_size == 0) return m;
  void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
  if (p == MAP_FAILED) return fail_io("read", path_text(path), last_os_error());
  ::madvise(p, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
  m.data_ = p;
  m.size_ = static_cast<std::size_t>(st.st_size);
  return m;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace tovra::update
