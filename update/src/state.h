#pragma once
// The state folder and its files (described in platform/update_protocol.h).
//
// The lock's last-write time is its holder's heartbeat: younger than 20 s it is
// held, older (or in the future) it is stale and taken over. The journal and
// the list of failed builds are only ever replaced atomically. The health file
// is the one file both the app and the applier create; whoever creates it
// first decides.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/update_journal.h"
#include "platform/update_protocol.h"
#include "update/src/error.h"
#include "update/src/fsutil/fsutil.h"

namespace tovra::update {

class StateLock {
 public:
  explicit StateLock(fs::path path) : path_(std::move(path)) {}
  StateLock(StateLock&& other) noexcept : path_(std::move(other.path_)), held_(std::exchange(other.held_, false)) {}
  StateLock& operator=(StateLock&& other) noexcept {
    if (this != &other) {
      release();
      path_ = std::move(other.path_);
      held_ = std::exchange(other.held_, false);
    }
    return *this;
  }
  ~StateLock() { release(); }
  const fs::path& path() const { return path_; }
  void release();

 private:
  fs::path path_;
  bool held_ = true;
};

// The lock, or nullopt when another applier holds the folder.
Result<std::optional<StateLock>> state_dir_lock(const fs::path& state_dir);
void refresh_state_dir_lock(const StateLock& lock);

using JournalState = platform::update_protocol::JournalState;
using Journal = platform::UpdateJournal;

fs::path journal_path(const fs::path& state_dir);
fs::path health_file_path(const fs::path& state_dir, const Journal& journal);
Result<std::optional<Journal>> read_journal(const fs::path& state_dir);
// Sets `updatedAt` to now and replaces the journal.
Status write_journal(const fs::path& state_dir, Journal& journal);

struct Claim {
  bool claimed = false;
  std::string existing;  // the trimmed content found when not claimed
};
Result<Claim> claim_file(const fs::path& path, std::string_view content);
std::optional<std::string> read_trimmed_text(const fs::path& path);

std::vector<std::uint64_t> read_failed_builds(const fs::path& state_dir);
Status record_failed_build(const fs::path& state_dir, std::uint64_t build);

}  // namespace tovra::update
