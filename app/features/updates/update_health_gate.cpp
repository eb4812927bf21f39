#include "app/features/updates/update_health_gate.h"

#include <fcntl.h>
#include <qcoro/qcorotimer.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "app/shell/app_version.h"
#include "platform/update_journal.h"

namespace tovra::app::features::updates {

namespace fs = std::filesystem;
namespace protocol = platform::update_protocol;

namespace {
constexpr std::streamsize kMaxHealthBytes = 4096;

bool blank(const std::string& text) { return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos; }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\n\r\f\v");
  return text.substr(first, last - first + 1);
}

std::optional<std::string> readSmallFile(const fs::path& file, std::streamsize limit) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(limit), '\0');
  in.read(text.data(), limit);
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// One read of the journal; throws while it cannot be read or decoded.
std::optional<PendingUpdate> readPending(const fs::path& journal, std::uint64_t runningBuild) {
  std::error_code ec;
  const bool present = fs::exists(journal, ec);
  if (ec) throw std::system_error(ec);
  if (!present) return std::nullopt;
  const auto size = fs::file_size(journal, ec);
  if (ec) throw std::system_error(ec);
  if (size > protocol::kMaxJournalBytes) return std::nullopt;  // not a journal the applier writes
  const auto text = readSmallFile(journal, static_cast<std::streamsize>(protocol::kMaxJournalBytes));
  if (!text) throw std::runtime_error("the journal cannot be read");
  auto applier = platform::unfinishedUpdateApplier(*text, runningBuild);
  if (!applier) return std::nullopt;
  return PendingUpdate{std::move(*applier), runningBuild};
}

QCoro::Task<void> releaseAfter(std::function<QCoro::Task<void>()> wait,
                               std::shared_ptr<detail::Latch> latch) {
  try {
    if (wait) co_await wait();
  } catch (...) {
    // A failed wait counts as the frame having come.
  }
  latch->release();
}

std::shared_ptr<detail::Latch>& firstFrameLatch() {
  static auto latch = std::make_shared<detail::Latch>();
  return latch;
}

}  // namespace

std::optional<std::string> startDetachedProcess(const fs::path& program,
                                                const std::vector<std::string>& arguments,
                                                const fs::path& workingDirectory) {
  QProcess process;
  process.setProgram(QString::fromStdString(program.string()));
  QStringList list;
  for (const auto& argument : arguments) list << QString::fromStdString(argument);
  process.setArguments(list);
  process.setWorkingDirectory(QString::fromStdString(workingDirectory.string()));
  if (!process.startDetached()) return process.errorString().toStdString();
  return std::nullopt;
}

std::optional<PatchPaths> PatchPaths::from(
    const std::function<std::optional<std::string>(const char*)>& environment, const fs::path& program) {
  fs::path base;
  if (auto local = environment("LOCALAPPDATA"); local && !blank(*local)) {
    base = *local;
  } else if (auto xdg = environment("XDG_DATA_HOME"); xdg && !blank(*xdg) && fs::path(*xdg).is_absolute()) {
    base = *xdg;
  } else if (auto home = environment("HOME"); home && !blank(*home) && fs::path(*home).is_absolute()) {
    base = fs::path(*home) / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return PatchPaths{program.parent_path(), base / "Tovra" / "updates"};
}

std::optional<PatchPaths> PatchPaths::forRunningApp() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::nullopt;
  return from(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      program);
}

bool isKnownApplierPath(const PatchPaths& paths, const fs::path& applier) {
  if (!applier.is_absolute()) return false;
  for (const auto& part : applier) {
    if (part == "." || part == "..") return false;
  }
  const fs::path folder = applier.parent_path();
  const std::string name = applier.filename().string();
  if (folder == paths.installDir && name == "tovra_update") return true;
  static constexpr std::string_view kPrefix = "tovra_update-";
  if (folder == paths.applierFolder() && name.size() > kPrefix.size() && name.starts_with(kPrefix)) {
    return name.find_first_not_of("0123456789", kPrefix.size()) == std::string::npos;
  }
  return false;
}

QCoro::Task<std::optional<PendingUpdate>> PatchHealthGate::pending() {
  auto self = shared_from_this();
  for (int attempt = 1;; ++attempt) {
    try {
      co_return readPending(self->paths.journal(), self->runningBuild);
    } catch (const std::exception&) {
      // Perhaps being rewritten right now: read again.
    }
    if (attempt == 5) co_return std::nullopt;
    co_await QCoro::sleepFor(self->poll);
  }
}

std::optional<std::string> PatchHealthGate::claim(const fs::path& file) const {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);  // a failure shows in the creation below
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    // The other side decided first, or the folder is unusable.
    if (!fs::exists(file, ec) || ec) return std::nullopt;
    const auto found = readSmallFile(file, kMaxHealthBytes);
    if (!found) return std::nullopt;
    return trimmed(*found);
  }
  const bool written = writeAll(fd, protocol::kHealthy) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  syncFolder(file.parent_path());
  if (!written || !closed) return std::string();
  const auto back = readSmallFile(file, kMaxHealthBytes);
  if (!back) return std::string();
  return trimmed(*back);
}

QCoro::Task<void> PatchHealthGate::pass() {
  if (!passing_) {
    passing_ = std::make_shared<detail::Latch>();
    run(shared_from_this(), passing_);  // runs on by itself; the latch tells its end
  }
  detail::LatchWait wait{passing_};
  co_await wait;
}

QCoro::Task<void> PatchHealthGate::run(std::shared_ptr<PatchHealthGate> gate,
                                       std::shared_ptr<detail::Latch> done) {
  try {
    const std::optional<PendingUpdate> update = co_await gate->pending();
    if (!update) {
      done->release();
      co_return;
    }

    auto frame = std::make_shared<detail::Latch>();
    releaseAfter(gate->waitForFirstFrame, frame);
    if (!frame->open) QTimer::singleShot(gate->firstFrameTimeout, [frame] { frame->release(); });
    detail::LatchWait framed{frame};
    co_await framed;

    const fs::path health = gate->paths.healthFile(update->build);
    std::chrono::milliseconds waited{0};
    for (;;) {
      const std::optional<std::string> verdict = gate->claim(health);
      if (verdict == protocol::kHealthy) {
        done->release();
        co_return;
      }
      if (verdict == protocol::kRollback || (verdict && verdict->empty() && waited >= gate->giveUp) ||
          waited >= gate->noVerdictLimit) {
        gate->stepAside(update->applier);
        co_return;  // the process ends; the pass never completes
      }
      co_await QCoro::sleepFor(gate->poll);
      waited += gate->poll;
    }
  } catch (const std::exception& error) {
    // Nothing above is expected to throw; a fault here must not keep every
    // workspace closed.
    qWarning().noquote() << "Update health: the gate failed:" << error.what();
    done->release();
  }
}

void PatchHealthGate::stepAside(const std::string& applier) {
  std::error_code ec;
  if (!applier.empty() && fs::exists(applier, ec)) {
    std::optional<std::string> failure;
    if (!isKnownApplierPath(paths, applier)) {
      failure = applier + " is not an update applier of this installation";
    } else if (!startDetached) {
      failure = "no process starter";
    } else {
      failure = startDetached(applier,
                              {std::string(protocol::kResumeCommand),
                               "--" + std::string(protocol::kStateDirOption), paths.stateDir.string()},
                              paths.stateDir);
    }
    if (failure) {
      qDebug().noquote() << QString::fromStdString("Update health: the applier could not be started: " +
                                                   *failure);
    }
  }
  if (exit) exit(0);
}

std::function<QCoro::Task<void>()> platformUpdateHealthGate() {
  auto paths = PatchPaths::forRunningApp();
  if (!paths) {
    return []() -> QCoro::Task<void> { co_return; };
  }
  auto gate = std::make_shared<PatchHealthGate>();
  gate->paths = *paths;
  gate->runningBuild = shell::appBuildNumber();
  gate->waitForFirstFrame = firstFrameDrawn;
  gate->startDetached = startDetachedProcess;
  gate->exit = [](int code) { QCoreApplication::exit(code); };
  return [gate]() { return gate->pass(); };
}

void markFirstFrameDrawn() { firstFrameLatch()->release(); }

QCoro::Task<void> firstFrameDrawn() {
  detail::LatchWait wait{firstFrameLatch()};
  co_await wait;
}

}  // namespace tovra::app::features::updates
