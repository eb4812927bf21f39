#include "update/src/system_ops.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/update_protocol.h"
#include "update/src/fsutil/fsutil.h"

extern char** environ;

namespace tovra::update {

namespace {

std::error_code errno_code() { return {errno, std::system_category()}; }

class LinuxApp : public LaunchedApp {
 public:
  explicit LinuxApp(pid_t pid) : pid_(pid) {}
  bool exited() override {
    if (ended_) return true;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return false;
    ended_ = true;  // reaped, or its state cannot be read
    return true;
  }
  void kill_and_wait() override {
    if (ended_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }

 private:
  pid_t pid_;
  bool ended_ = false;
};

// Quotes one argument for a desktop entry's Exec key.
std::string desktop_quote(const std::string& arg) {
  std::string out = "\"";
  for (const char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

bool inside(const std::string& path, const fs::path& folder) {
  const std::string prefix = folder.lexically_normal().string();
  if (prefix.empty()) return false;
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/';
}

}  // namespace

fs::path LinuxSystemOps::default_autostart_dir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "autostart";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return fs::path(home) / ".config" / "autostart";
  return {};
}

std::error_code LinuxSystemOps::op_change_current_dir(const fs::path& folder) {
  if (::chdir(folder.c_str()) != 0) return errno_code();
  return {};
}

std::error_code LinuxSystemOps::op_rename(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return errno_code();
  sync_folder(from.parent_path());
  if (to.parent_path() != from.parent_path()) sync_folder(to.parent_path());
  return {};
}

std::expected<std::unique_ptr<LaunchedApp>, std::error_code> LinuxSystemOps::op_launch_app(const fs::path& program,
                                                                                         const fs::path& working_dir) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  // A session of its own: the app outlives the applier and its terminal.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::string program_text = program.string();
  char* argv[] = {program_text.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::unexpected(std::error_code(rc, std::system_category()));
  return std::make_unique<LinuxApp>(pid);
}

void LinuxSystemOps::op_sleep(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }

bool LinuxSystemOps::op_taskkill(const fs::path& install_dir, std::string_view /*image*/) {
  fs::path failed = install_dir;
  failed += ".failed";
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool ended = false;
  const uid_t me = ::getuid();
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || pid <= 0 || pid == ::getpid()) continue;
    struct stat st {};
    const std::string base = std::string("/proc/") + entry->d_name;
    if (::stat(base.c_str(), &st) != 0 || st.st_uid != me) continue;
    char target[4096];
    const ssize_t n = ::readlink((base + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    std::string exe(target, static_cast<std::size_t>(n));
    if (exe.ends_with(" (deleted)")) exe.resize(exe.size() - 10);
    if (!inside(exe, install_dir) && !inside(exe, failed)) continue;
    if (::kill(static_cast<pid_t>(pid), SIGKILL) == 0) ended = true;
  }
  ::closedir(proc);
  return ended;
}

bool LinuxSystemOps::op_write_display_version(std::string_view) { return false; }

std::string resume_command_text(const fs::path& applier, const fs::path& state_dir) {
  namespace protocol = platform::update_protocol;
  return desktop_quote(applier.string()) + " " + std::string(protocol::kResumeCommand) + " --" +
         std::string(protocol::kStateDirOption) + " " + desktop_quote(state_dir.string());
}

bool LinuxSystemOps::op_add_run_once(const fs::path& applier, const fs::path& state_dir) {
  if (autostart_dir_.empty()) return false;
  // A line break or other control character would end the Exec line early.
  for (const std::string& text : {applier.string(), state_dir.string()}) {
    for (const unsigned char c : text) {
      if (c < 0x20 || c == 0x7F) return false;
    }
  }
  // Desktop entry values escape their backslashes once more.
  std::string exec_value;
  for (const char c : resume_command_text(applier, state_dir)) {
    if (c == '\\') exec_value += '\\';
    exec_value += c;
  }
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tovra update\n"
      "NoDisplay=true\n"
      "Terminal=false\n"
      "Exec=" + exec_value + "\n";
  return atomic_write_file(autostart_file(), entry).has_value();
}

bool LinuxSystemOps::op_delete_run_once() {
  if (autostart_dir_.empty()) return false;
  if (::unlink(autostart_file().c_str()) != 0) return false;
  sync_folder(autostart_dir_);
  return true;
}

}  // namespace tovra::update
