#pragma once
// Apply, commit, rollback and resume.
//
// apply_update swaps a staged, verified build into the install folder (the old
// build goes to "<install>.prev"), starts it and waits for the healthy verdict
// in the health file; then commits or rolls back (the new build goes aside to
// "<install>.failed" and the old one returns). Every step is recorded in the
// journal first, so resume_update can finish or undo an update that was cut
// short, working only from the journal. Both hold the state folder's lock.
#include <chrono>
#include <cstdint>
#include <memory>

#include "update/src/error.h"
#include "update/src/fsutil/fsutil.h"
#include "update/src/manifest.h"
#include "update/src/signature.h"
#include "update/src/state.h"
#include "update/src/system_ops.h"

namespace tovra::update {

using namespace std::chrono_literals;

struct TimingSettings {
  std::chrono::nanoseconds exit_budget = 60s;
  std::chrono::nanoseconds health_deadline = 120s;
  std::chrono::nanoseconds move_budget = 40s;
  std::chrono::nanoseconds verdict_wait = 10s;
  std::chrono::nanoseconds poll_interval = 250ms;
  // How long an app that has ended is still given to report; the command line
  // always uses 3 s.
  std::chrono::nanoseconds exit_grace = 3s;
};

struct ApplyRequest {
  fs::path state_dir;
  fs::path install_dir;
  fs::path next_dir;
  fs::path prev_dir;
  fs::path manifest;
  fs::path signature;
  fs::path applier;  // empty when the program's own path is unknown
  TimingSettings timings;
  std::uint64_t from_build = 0;
};

Result<ApplyOutcome> apply_update(const ApplyRequest& request, const TrustedKeyMap& keys, SystemOps& system);
Journal build_journal(const ApplyRequest& request, const Manifest* manifest);
Result<ApplyOutcome> abandon_update(Journal& journal, const ApplyRequest& request, SystemOps& system,
                                    const UpdateError& failure, bool relaunch);
// Tries the move until it succeeds or `budget` of sleeping has passed. With
// `kill_app`, the app of `journal` is ended by force once half the budget has
// passed.
std::error_code rename_with_retry(SystemOps& system, const StateLock& lock, const fs::path& from, const fs::path& to,
                                  std::chrono::nanoseconds budget, std::chrono::nanoseconds interval,
                                  const Journal* kill_app);
Result<ApplyOutcome> wait_for_health(Journal& journal, const fs::path& state_dir, const TimingSettings& timings,
                                     SystemOps& system, const StateLock& lock);

Result<ApplyOutcome> commit_update(Journal& journal, const fs::path& state_dir, SystemOps& system);
Result<ApplyOutcome> roll_back_update(Journal& journal, const fs::path& state_dir, const TimingSettings& timings,
                                      SystemOps& system, const StateLock& lock, std::unique_ptr<LaunchedApp> app);
Result<ApplyOutcome> mark_update_interrupted(Journal& journal, const fs::path& state_dir, SystemOps& system);
Result<ApplyOutcome> resume_update(const fs::path& state_dir, const TimingSettings& timings, SystemOps& system);
fs::path failed_folder_path(const fs::path& install_dir);

// True when the install folder is an absolute path and the next and previous
// folders are its ".next" and ".prev" siblings.
bool update_folders_are_siblings(const std::string& install, const std::string& next, const std::string& prev);

}  // namespace tovra::update
