#include "update/src/apply.h"

#include <fmt/format.h>

#include "update/src/pack/stage.h"

namespace tovra::update {

namespace protocol = platform::update_protocol;

namespace {

// The app's program in the install folder when no verified manifest names it
// (tovra_app.exe on Windows).
constexpr const char* kDefaultAppProgram = "tovra_app";

fs::path app_program(const Journal& j) { return join_release_path(j.installDir, j.executable); }

void launch_and_release(SystemOps& system, const Journal& j) {
  // The handle goes at once: the app keeps running, a failure to start is ignored.
  (void)system.op_launch_app(app_program(j), j.installDir);
}

ApplyOutcome outcome(ApplyOutcome::Kind kind) { return {kind, {}}; }

// Refreshes the lock at most once a second while files are hashed.
class Heartbeat {
 public:
  explicit Heartbeat(const StateLock& lock) : lock_(lock) {}
  void operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= std::chrono::seconds(1)) {
      refresh_state_dir_lock(lock_);
      last_ = now;
    }
  }

 private:
  const StateLock& lock_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

Status verify_release(const ApplyRequest& r, const TrustedKeyMap& keys, const StateLock& lock, Manifest& out) {
  auto manifest_bytes = read_file(r.manifest);
  if (!manifest_bytes) return std::unexpected(manifest_bytes.error());
  auto signature_bytes = read_file(r.signature);
  if (!signature_bytes) return std::unexpected(signature_bytes.error());
  auto manifest = verify_signed_manifest(*manifest_bytes, *signature_bytes, keys);
  if (!manifest) return std::unexpected(manifest.error());
  if (manifest->buildNumber <= r.from_build)
    return fail(ErrorKind::ManifestInvalid, fmt::format("build {} is not newer than the installed build {}",
                                                        manifest->buildNumber, r.from_build));
  if (manifest->apply != "auto")
    return fail(ErrorKind::ManifestInvalid, "this release must be installed with the installer");
  Heartbeat heartbeat(lock);
  std::function<void()> tick = [&heartbeat] { heartbeat(); };
  if (auto v = verify_next_folder(*manifest, r.next_dir, tick); !v) return v;
  out = std::move(*manifest);
  return {};
}

// The journal comes from disk and is not trusted: resume moves and starts only
// what an apply of this program could have written.
Status check_journal(const Journal& j) {
  if (!update_folders_are_siblings(j.installDir, j.nextDir, j.prevDir) || !check_safe_path(j.executable))
    return fail(ErrorKind::Swap, "the journal names folders or a program that this applier does not use");
  return {};
}

}  // namespace

bool update_folders_are_siblings(const std::string& install, const std::string& next, const std::string& prev) {
  const fs::path p(install);
  if (!p.is_absolute() || install.ends_with('/')) return false;
  const std::string name = p.filename().string();
  if (name.empty() || name == "." || name == "..") return false;
  return next == install + ".next" && prev == install + ".prev";
}

fs::path failed_folder_path(const fs::path& install_dir) {
  fs::path p = install_dir;
  p += ".failed";
  return p;
}

Journal build_journal(const ApplyRequest& r, const Manifest* m) {
  Journal j;
  j.schema = 1;
  j.state = JournalState::failed;
  j.fromBuild = r.from_build;
  j.toBuild = m != nullptr ? m->buildNumber : 0;
  j.toVersion = m != nullptr ? m->version : std::string();
  j.installDir = path_text(r.install_dir);
  j.nextDir = path_text(r.next_dir);
  j.prevDir = path_text(r.prev_dir);
  j.executable = m != nullptr ? m->executable : std::string(kDefaultAppProgram);
  j.applier = path_text(r.applier);
  return j;
}

Result<ApplyOutcome> abandon_update(Journal& j, const ApplyRequest& r, SystemOps& system, const UpdateError& failure,
                                    bool relaunch) {
  j.state = JournalState::failed;
  j.errorCode = updater_error_code(failure);
  j.detail = fmt_updater_error(failure);
  if (auto w = write_journal(r.state_dir, j); !w) return std::unexpected(w.error());
  system.op_delete_run_once();
  if (relaunch) launch_and_release(system, j);
  return ApplyOutcome::untouched(updater_error_code(failure));
}

std::error_code rename_with_retry(SystemOps& system, const StateLock& lock, const fs::path& from, const fs::path& to,
                                  std::chrono::nanoseconds budget, std::chrono::nanoseconds interval,
                                  const Journal* kill_app) {
  std::error_code ec = system.op_rename(from, to);
  if (!ec) return ec;
  std::chrono::nanoseconds elapsed{0};
  const std::chrono::nanoseconds half = budget / 2;
  bool killed = false;
  while (true) {
    if (elapsed >= budget) return ec;
    if (kill_app != nullptr && !killed && elapsed >= half) {
      system.op_taskkill(kill_app->installDir, kill_app->executable);
      killed = true;
    }
    refresh_state_dir_lock(lock);
    system.op_sleep(interval);
    elapsed += interval;
    ec = system.op_rename(from, to);
    if (!ec) return ec;
  }
}

Result<ApplyOutcome> apply_update(const ApplyRequest& r, const TrustedKeyMap& keys, SystemOps& system) {
  auto taken = state_dir_lock(r.state_dir);
  if (!taken) return std::unexpected(taken.error());
  if (!*taken) return outcome(ApplyOutcome::Kind::Busy);
  const StateLock& lock = **taken;

  if (auto ec = system.op_change_current_dir(r.state_dir)) return fail_io("enter", path_text(r.state_dir), ec);

  Manifest manifest;
  if (auto v = verify_release(r, keys, lock, manifest); !v) {
    Journal j = build_journal(r, nullptr);
    return abandon_update(j, r, system, v.error(), true);
  }
  Journal j = build_journal(r, &manifest);
  if (auto rm = remove_file_if_present(health_file_path(r.state_dir, j)); !rm) return std::unexpected(rm.error());
  if (auto rm = remove_tree_if_present(r.prev_dir); !rm) return std::unexpected(rm.error());
  // A failed folder left by an earlier rollback would be taken for this
  // update's own by a rollback that takes up where it stopped.
  (void)remove_tree_if_present(failed_folder_path(r.install_dir));
  // The staged files must be on disk before the folder that holds them becomes
  // the installed build.
  sync_tree(r.next_dir);
  j.state = JournalState::swapping;
  if (auto w = write_journal(r.state_dir, j); !w) return std::unexpected(w.error());
  system.op_add_run_once(r.applier, r.state_dir);

  const TimingSettings& t = r.timings;
  if (auto ec = rename_with_retry(system, lock, r.install_dir, r.prev_dir, t.exit_budget, t.poll_interval, nullptr)) {
    return abandon_update(j, r, system, make_error(ErrorKind::Swap, "Tovra did not exit: " + os_error_text(ec)), true);
  }
  if (auto ec = rename_with_retry(system, lock, r.next_dir, r.install_dir, t.move_budget, t.poll_interval, nullptr)) {
    const bool put_back =
        !rename_with_retry(system, lock, r.prev_dir, r.install_dir, t.move_budget, t.poll_interval, nullptr);
    const UpdateError failure = make_error(
        ErrorKind::Swap, fmt::format("the new folder could not be moved into place ({}); the old one was {}",
                                     os_error_text(ec), put_back ? "put back" : "not put back"));
    if (put_back) return abandon_update(j, r, system, failure, true);
    // No build is in the install folder: the journal stays unfinished and the
    // sign-in entry stays, so resume moves the new build in.
    j.errorCode = updater_error_code(failure);
    j.detail = fmt_updater_error(failure);
    if (auto w = write_journal(r.state_dir, j); !w) return std::unexpected(w.error());
    return ApplyOutcome::untouched(updater_error_code(failure));
  }
  j.state = JournalState::awaitingHealth;
  if (auto w = write_journal(r.state_dir, j); !w) return std::unexpected(w.error());
  system.op_write_display_version(manifest.version);
  return wait_for_health(j, r.state_dir, t, system, lock);
}

Result<ApplyOutcome> wait_for_health(Journal& j, const fs::path& state_dir, const TimingSettings& t, SystemOps& system,
                                     const StateLock& lock) {
  const fs::path health = health_file_path(state_dir, j);
  std::unique_ptr<LaunchedApp> app;
  if (auto launched = system.op_launch_app(app_program(j), j.installDir)) app = std::move(*launched);
  std::chrono::nanoseconds elapsed{0};
  std::chrono::nanoseconds grace = t.exit_grace;
  while (true) {
    if (read_trimmed_text(health) == protocol::kHealthy) return commit_update(j, state_dir, system);
    if (!app || app->exited()) {
      if (grace <= std::chrono::nanoseconds::zero()) return roll_back_update(j, state_dir, t, system, lock, std::move(app));
      grace = std::max(std::chrono::nanoseconds::zero(), grace - t.poll_interval);
    }
    if (elapsed >= t.health_deadline) return roll_back_update(j, state_dir, t, system, lock, std::move(app));
    refresh_state_dir_lock(lock);
    system.op_sleep(t.poll_interval);
    elapsed += t.poll_interval;
  }
}

Result<ApplyOutcome> commit_update(Journal& j, const fs::path& state_dir, SystemOps& system) {
  const fs::path install = j.installDir;
  const fs::path failed = failed_folder_path(install);
  if (!path_exists(install) && path_exists(failed)) {
    if (auto ec = system.op_rename(failed, install)) return fail_io("rename", path_text(failed), ec);
  }
  if (!path_exists(install))
    return fail(ErrorKind::Swap, "the confirmed build is not in the app folder; nothing was removed");
  j.state = JournalState::done;
  j.errorCode.reset();
  j.detail.reset();
  if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  system.op_delete_run_once();
  (void)remove_tree_if_present(j.prevDir);
  return outcome(ApplyOutcome::Kind::Updated);
}

namespace {

Result<ApplyOutcome> rollback_blocked(Journal& j, const fs::path& state_dir, std::error_code ec) {
  j.errorCode = "rollback_blocked";
  j.detail = os_error_text(ec);
  if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  return outcome(ApplyOutcome::Kind::RollbackPending);
}

Result<ApplyOutcome> finish_rollback(Journal& j, const fs::path& state_dir, SystemOps& system) {
  j.state = JournalState::rolledBack;
  j.errorCode = "health_timeout";
  if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  if (auto f = record_failed_build(state_dir, j.toBuild); !f) return std::unexpected(f.error());
  system.op_delete_run_once();
  (void)remove_tree_if_present(failed_folder_path(j.installDir));
  launch_and_release(system, j);
  return outcome(ApplyOutcome::Kind::RolledBack);
}

Result<ApplyOutcome> keep_new_build(Journal& j, const fs::path& state_dir, SystemOps& system) {
  if (auto w = atomic_write_file(health_file_path(state_dir, j), protocol::kHealthy); !w)
    return std::unexpected(w.error());
  j.state = JournalState::kept;
  j.errorCode = "no_previous_build";
  if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  system.op_delete_run_once();
  launch_and_release(system, j);
  return outcome(ApplyOutcome::Kind::Kept);
}

// Healthy after all: start the new build unless it still runs, then commit.
Result<ApplyOutcome> commit_late(Journal& j, const fs::path& state_dir, SystemOps& system, LaunchedApp* app) {
  if (app == nullptr || app->exited()) launch_and_release(system, j);
  return commit_update(j, state_dir, system);
}

}  // namespace

Result<ApplyOutcome> roll_back_update(Journal& j, const fs::path& state_dir, const TimingSettings& t,
                                      SystemOps& system, const StateLock& lock, std::unique_ptr<LaunchedApp> app) {
  const fs::path health = health_file_path(state_dir, j);
  auto claim = claim_file(health, protocol::kRollback);
  if (!claim) return std::unexpected(claim.error());  // the app is left running
  if (!claim->claimed && claim->existing == protocol::kHealthy) return commit_update(j, state_dir, system);
  if (!claim->claimed && claim->existing != protocol::kRollback) {
    // The app created the file and has not written its word yet.
    std::string current;
    std::chrono::nanoseconds elapsed{0};
    while (elapsed < t.verdict_wait && current != protocol::kRollback && current != protocol::kHealthy) {
      refresh_state_dir_lock(lock);
      system.op_sleep(t.poll_interval);
      elapsed += t.poll_interval;
      current = read_trimmed_text(health).value_or(std::string());
    }
    if (current == protocol::kHealthy) return commit_late(j, state_dir, system, app.get());
    if (current != protocol::kRollback) {
      if (app) app->kill_and_wait();
      system.op_taskkill(j.installDir, j.executable);
      system.op_sleep(t.poll_interval);
      if (read_trimmed_text(health) == protocol::kHealthy)
        return commit_late(j, state_dir, system, app.get());
      if (auto w = atomic_write_file(health, protocol::kRollback); !w) return std::unexpected(w.error());
    }
  }

  if (app) {
    app->kill_and_wait();
    app.reset();
  }
  const fs::path install = j.installDir;
  const fs::path prev = j.prevDir;
  const fs::path failed = failed_folder_path(install);

  // A rollback that was cut short is taken up where it stopped.
  if (!path_exists(install)) {
    if (path_exists(prev)) {
      // The new build had been moved aside: put the old one back.
      (void)remove_tree_if_present(failed);
      if (auto ec = system.op_rename(prev, install)) return rollback_blocked(j, state_dir, ec);
      return finish_rollback(j, state_dir, system);
    }
    if (path_exists(failed)) {
      if (auto ec = system.op_rename(failed, install)) return rollback_blocked(j, state_dir, ec);
      return keep_new_build(j, state_dir, system);
    }
  } else if (!path_exists(prev) && path_exists(failed)) {
    // The old build was already put back in place.
    return finish_rollback(j, state_dir, system);
  }

  (void)remove_tree_if_present(failed);
  if (!path_exists(prev)) return keep_new_build(j, state_dir, system);
  if (auto ec = rename_with_retry(system, lock, install, failed, t.move_budget, t.poll_interval, &j))
    return rollback_blocked(j, state_dir, ec);
  if (read_trimmed_text(health) == protocol::kHealthy) {
    if (auto ec = system.op_rename(failed, install)) return rollback_blocked(j, state_dir, ec);
    launch_and_release(system, j);
    return commit_update(j, state_dir, system);
  }
  if (auto ec = system.op_rename(prev, install)) {
    (void)system.op_rename(failed, install);
    return rollback_blocked(j, state_dir, ec);
  }
  return finish_rollback(j, state_dir, system);
}

Result<ApplyOutcome> mark_update_interrupted(Journal& j, const fs::path& state_dir, SystemOps& system) {
  j.state = JournalState::failed;
  j.errorCode = "interrupted";
  if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  system.op_delete_run_once();
  return ApplyOutcome::untouched("interrupted");
}

Result<ApplyOutcome> resume_update(const fs::path& state_dir, const TimingSettings& t, SystemOps& system) {
  auto taken = state_dir_lock(state_dir);
  if (!taken) return std::unexpected(taken.error());
  if (!*taken) return outcome(ApplyOutcome::Kind::Busy);
  const StateLock& lock = **taken;
  if (auto ec = system.op_change_current_dir(state_dir)) return fail_io("enter", path_text(state_dir), ec);
  auto read = read_journal(state_dir);
  if (!read) return std::unexpected(read.error());
  if (!*read) {
    system.op_delete_run_once();
    return ApplyOutcome::untouched("no_journal");
  }
  Journal j = std::move(**read);
  if (!protocol::isUnfinished(j.state)) {
    system.op_delete_run_once();
    return ApplyOutcome::untouched("already_finished");
  }
  if (auto c = check_journal(j); !c) return std::unexpected(c.error());
  if (j.state == JournalState::swapping) {
    const fs::path install = j.installDir, prev = j.prevDir, next = j.nextDir;
    const bool has_install = path_exists(install), has_prev = path_exists(prev), has_next = path_exists(next);
    if (has_install) {
      if (!has_prev || has_next) return mark_update_interrupted(j, state_dir, system);
    } else if (!has_prev) {
      return mark_update_interrupted(j, state_dir, system);
    } else if (has_next) {
      if (auto ec = system.op_rename(next, install)) return fail_io("rename", path_text(next), ec);
    } else {
      if (auto ec = system.op_rename(prev, install)) return fail_io("rename", path_text(prev), ec);
      return mark_update_interrupted(j, state_dir, system);
    }
    j.state = JournalState::awaitingHealth;
    if (auto w = write_journal(state_dir, j); !w) return std::unexpected(w.error());
  }
  const auto word = read_trimmed_text(health_file_path(state_dir, j));
  if (!word) return wait_for_health(j, state_dir, t, system, lock);
  if (*word == protocol::kHealthy) return commit_update(j, state_dir, system);
  return roll_back_update(j, state_dir, t, system, lock, nullptr);
}

}  // namespace tovra::update
