#include "update/src/state.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json_record_reader.h"
#include "update/src/text.h"

namespace tovra::update {

namespace protocol = platform::update_protocol;

namespace {

constexpr auto kStaleAfter = std::chrono::seconds(20);

void write_pid(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
  if (fd < 0) return;
  const std::string pid = std::to_string(::getpid());
  [[maybe_unused]] const auto n = ::write(fd, pid.data(), pid.size());
  ::close(fd);
}

// Serialises the look-up, stale removal and creation of the lock among
// appliers, so two that judge the same stale lock leave one holder.
class FolderGuard {
 public:
  explicit FolderGuard(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  int fd_;
};

}  // namespace

void StateLock::release() {
  if (std::exchange(held_, false)) ::unlink(path_.c_str());
}

Result<std::optional<StateLock>> state_dir_lock(const fs::path& state_dir) {
  if (auto r = create_folders(state_dir); !r) return std::unexpected(r.error());
  const fs::path lock = state_dir / protocol::kLockFile;
  FolderGuard guard(state_dir);
  struct stat st {};
  if (::stat(lock.c_str(), &st) == 0) {
    using namespace std::chrono;
    const auto written = system_clock::time_point(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec));
    const auto age = system_clock::now() - written;
    if (age >= system_clock::duration::zero() && age < kStaleAfter) return std::optional<StateLock>();
    if (auto r = remove_file_if_present(lock); !r) return std::unexpected(r.error());
  }
  const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return std::optional<StateLock>();
    return fail_io("create", path_text(lock), last_os_error());
  }
  const std::string pid = std::to_string(::getpid());
  [[maybe_unused]] const auto n = ::write(fd, pid.data(), pid.size());
  ::close(fd);
  return std::optional<StateLock>(StateLock(lock));
}

void refresh_state_dir_lock(const StateLock& lock) { write_pid(lock.path(), O_CREAT | O_TRUNC); }

fs::path journal_path(const fs::path& state_dir) { return state_dir / protocol::kJournalFile; }

fs::path health_file_path(const fs::path& state_dir, const Journal& journal) {
  return state_dir / protocol::healthFileName(journal.toBuild);
}

Status write_journal(const fs::path& state_dir, Journal& journal) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  journal.updatedAt = secs > 0 ? static_cast<std::uint64_t>(secs) : 0;
  std::string text;
  try {
    text = platform::renderUpdateJournal(journal);
  } catch (const std::exception& e) {
    return fail(ErrorKind::Swap, fmt::format("the journal cannot be written as JSON: {}", e.what()));
  }
  return atomic_write_file(journal_path(state_dir), text);
}

Result<std::optional<Journal>> read_journal(const fs::path& state_dir) {
  const fs::path path = journal_path(state_dir);
  auto bytes = read_file(path);
  if (!bytes) {
    if (bytes.error().os == std::errc::no_such_file_or_directory) return std::optional<Journal>();
    return std::unexpected(bytes.error());
  }
  auto journal = platform::parseUpdateJournal(*bytes);
  if (!journal) return fail(ErrorKind::Swap, "the journal is unreadable: " + journal.error().text());
  return std::optional<Journal>(std::move(*journal));
}

std::optional<std::string> read_trimmed_text(const fs::path& path) {
  auto bytes = read_file(path);
  if (!bytes || !is_valid_utf8(*bytes)) return std::nullopt;
  return std::string(trim_unicode_space(*bytes));
}

Result<Claim> claim_file(const fs::path& path, std::string_view content) {
  if (path.has_parent_path()) {
    if (auto r = create_folders(path.parent_path()); !r) return std::unexpected(r.error());
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return Claim{false, read_trimmed_text(path).value_or(std::string())};
    return fail_io("create", path_text(path), last_os_error());
  }
  bool ok = true;
  std::string_view rest = content;
  while (ok && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  const auto ec = last_os_error();
  ::close(fd);
  if (!ok) return fail_io("write", path_text(path), ec);
  sync_folder(path.parent_path());
  return Claim{true, {}};
}

std::vector<std::uint64_t> read_failed_builds(const fs::path& state_dir) {
  auto bytes = read_file(state_dir / protocol::kFailedBuildsFile);
  if (!bytes) return {};
  std::vector<std::uint64_t> builds;
  const auto shape =
      platform::JsonShape::list(builds, [](std::uint64_t& b) { return platform::JsonShape::whole(b); });
  if (!platform::readJson(*bytes, shape)) return {};
  return builds;
}

Status record_failed_build(const fs::path& state_dir, std::uint64_t build) {
  std::vector<std::uint64_t> builds = read_failed_builds(state_dir);
  if (std::find(builds.begin(), builds.end(), build) == builds.end()) builds.push_back(build);
  return atomic_write_file(state_dir / protocol::kFailedBuildsFile, nlohmann::json(builds).dump());
}

}  // namespace tovra::update
