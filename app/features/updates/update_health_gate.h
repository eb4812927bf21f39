#pragma once
// The update health gate: a new build's side of the update applier's health
// wait. When the applier's journal says it is waiting for this build, the
// gate waits for the app's first frame (at most 15 s) and claims the health
// file health-<build> with the healthy verdict. When the applier has already
// decided on a rollback, or no verdict settles in time, the app steps aside:
// it starts the applier's `resume` detached and ends itself. Opening a
// workspace waits for the gate, so a build that is rolled back never touches
// a workspace.
//
// The gate and the applier share the update state folder only; the health
// file is created exclusively by whichever side decides first. The files and
// words they share: platform/update_protocol.h.
#include <QCoroTask>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/update_protocol.h"

namespace tovra::app::features::updates {

// The folders of the patch road. The state folder is the per-user
// "Tovra/updates" folder under LOCALAPPDATA; on Linux, where that variable is
// normally unset, under the XDG data folder ($XDG_DATA_HOME, else
// ~/.local/share). No folder is made here.
struct PatchPaths {
  std::filesystem::path installDir;  // the folder of the running program
  std::filesystem::path stateDir;

  // None when no per-user data folder is known: the patch road is off.
  static std::optional<PatchPaths> forRunningApp();
  // The same, from an environment lookup and the running program's path.
  static std::optional<PatchPaths> from(
      const std::function<std::optional<std::string>(const char*)>& environment,
      const std::filesystem::path& program);

  std::filesystem::path tool() const { return installDir / "tovra_update"; }
  std::filesystem::path applierFolder() const { return stateDir / "applier"; }
  std::filesystem::path journal() const { return stateDir / platform::update_protocol::kJournalFile; }
  std::filesystem::path healthFile(std::uint64_t build) const {
    return stateDir / platform::update_protocol::healthFileName(build);
  }
};

// Whether a journal's applier path is one this installation's update road
// starts: the applier beside the app, or a verified copy
// <state>/applier/tovra_update-<build>. The journal is read from disk and is
// not trusted to name any other program.
bool isKnownApplierPath(const PatchPaths& paths, const std::filesystem::path& applier);

// The update that waits for this build's verdict.
struct PendingUpdate {
  std::string applier;  // as the journal names it; may be empty
  std::uint64_t build = 0;
};

// Starts a program detached (no shell) in a working folder; answers the
// failure text, or none once it has started.
using DetachedStart = std::function<std::optional<std::string>(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& workingDirectory)>;

// The platform's detached start: the program runs on after the app ends and
// is not waited for; its arguments reach it as given, without a shell.
std::optional<std::string> startDetachedProcess(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments,
                                                const std::filesystem::path& workingDirectory);

namespace detail {
// Opens once; every waiter, earlier or later, goes on.
struct Latch {
  bool open = false;
  std::vector<std::coroutine_handle<>> waiters;
  void release() {
    if (open) return;
    open = true;
    auto list = std::move(waiters);
    waiters.clear();
    for (auto handle : list) handle.resume();
  }
};
struct LatchWait {
  std::shared_ptr<Latch> latch;
  bool await_ready() const noexcept { return latch->open; }
  void await_suspend(std::coroutine_handle<> handle) { latch->waiters.push_back(handle); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Owned through a shared pointer: a pass keeps its gate alive.
class PatchHealthGate : public std::enable_shared_from_this<PatchHealthGate> {
 public:
  PatchPaths paths;
  std::uint64_t runningBuild = 0;
  // Completes when the app has drawn its first frame.
  std::function<QCoro::Task<void>()> waitForFirstFrame;
  DetachedStart startDetached;
  // Ends the process with a code.
  std::function<void(int)> exit;
  std::chrono::milliseconds poll{500};
  std::chrono::milliseconds giveUp{20000};
  std::chrono::milliseconds firstFrameTimeout{15000};
  // While no verdict can be read at all, the applier decides within its own
  // 120 s health wait; past that nobody will, and the app steps aside so
  // that `resume` finishes the update.
  std::chrono::milliseconds noVerdictLimit{120000};

  // Runs the gate once; every later call waits for the same run. After
  // stepping aside the pass never completes.
  QCoro::Task<void> pass();

  // The update waiting for this build, from the journal: up to five reads
  // with `poll` between them while it cannot be read; none after that.
  QCoro::Task<std::optional<PendingUpdate>> pending();

  // Creates the health file with the healthy verdict unless it exists;
  // answers the verdict found in it (trimmed), "" when writing or reading
  // back failed, or none when it neither could be created nor read.
  std::optional<std::string> claim(const std::filesystem::path& file) const;

 private:
  static QCoro::Task<void> run(std::shared_ptr<PatchHealthGate> gate, std::shared_ptr<detail::Latch> done);
  void stepAside(const std::string& applier);
  std::shared_ptr<detail::Latch> passing_;
};

// The gate of the running app, as a function returning a future: the pass of
// a PatchHealthGate for this build, or one that completes at once when the
// app has no patch paths.
std::function<QCoro::Task<void>()> platformUpdateHealthGate();

// The app's first painted frame: start-up marks it; the gate waits for it.
void markFirstFrameDrawn();
QCoro::Task<void> firstFrameDrawn();

}  // namespace tovra::app::features::updates
