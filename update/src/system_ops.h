#pragma once
// Every effect of the applier beyond its files: the current folder, folder
// moves, starting and ending the app, sleeping, and the entries that tie an
// update to the user's next sign-in and to the installed-version record.
// apply, commit, rollback and resume reach these only through SystemOps, so a
// test can wrap them (fail or stop at any step).
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace tovra::update {

namespace fs = std::filesystem;

// A started app. Dropping the handle leaves the process running.
class LaunchedApp {
 public:
  virtual ~LaunchedApp() = default;
  // True when the process has ended, or when its state cannot be read.
  virtual bool exited() = 0;
  // Ends the process and waits for it without a time limit; failures ignored.
  virtual void kill_and_wait() = 0;
};

class SystemOps {
 public:
  virtual ~SystemOps() = default;
  virtual std::error_code op_change_current_dir(const fs::path& folder) = 0;
  // Moves a file or folder; never replaces an existing target.
  virtual std::error_code op_rename(const fs::path& from, const fs::path& to) = 0;
  virtual std::expected<std::unique_ptr<LaunchedApp>, std::error_code> op_launch_app(const fs::path& program,
                                                                                   const fs::path& working_dir) = 0;
  virtual void op_sleep(std::chrono::nanoseconds duration) = 0;
  // Ends this user's processes whose program lies inside the install folder or
  // its ".failed" sibling; `image` is the app's program path inside it.
  virtual bool op_taskkill(const fs::path& install_dir, std::string_view image) = 0;
  virtual bool op_write_display_version(std::string_view version) = 0;
  virtual bool op_add_run_once(const fs::path& applier, const fs::path& state_dir) = 0;
  virtual bool op_delete_run_once() = 0;
};

// The Linux operations. The sign-in entry is an XDG autostart file
// "tovra-update.desktop" in `autostart_dir`; there is no installed-version
// record on Linux (the installed version is a build setting), so
// op_write_display_version writes nothing and reports false.
class LinuxSystemOps : public SystemOps {
 public:
  explicit LinuxSystemOps(fs::path autostart_dir) : autostart_dir_(std::move(autostart_dir)) {}
  // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
  static fs::path default_autostart_dir();

  std::error_code op_change_current_dir(const fs::path& folder) override;
  std::error_code op_rename(const fs::path& from, const fs::path& to) override;
  std::expected<std::unique_ptr<LaunchedApp>, std::error_code> op_launch_app(const fs::path& program,
                                                                           const fs::path& working_dir) override;
  void op_sleep(std::chrono::nanoseconds duration) override;
  bool op_taskkill(const fs::path& install_dir, std::string_view image) override;
  bool op_write_display_version(std::string_view version) override;
  bool op_add_run_once(const fs::path& applier, const fs::path& state_dir) override;
  bool op_delete_run_once() override;

  fs::path autostart_file() const { return autostart_dir_ / "tovra-update.desktop"; }

 private:
  fs::path autostart_dir_;
};

// The Exec line of the autostart entry: the program, the resume command and
// its state folder option with the folder, quoted as desktop entries require.
std::string resume_command_text(const fs::path& applier, const fs::path& state_dir);

}  // namespace tovra::update
