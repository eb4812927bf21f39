// Time from process start to the first painted frame of the main window on an
// empty workspace, over repeated runs. Each run is a new process (this program
// started again with --child) on a fresh workspace folder; the child reports
// its first frame through a pipe and quits. Goal: under 400 ms.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/startup.h"

namespace {

int runChild(int argc, char** argv) {
  const int fd = std::atoi(std::getenv("TOVRA_STARTUP_BENCH_FD"));
  tovra::app::StartupHooks hooks;
  hooks.onFirstFrame = [fd] {
    [[maybe_unused]] auto n = write(fd, "1", 1);
    close(fd);
    QApplication::quit();
  };
  // The child's own arguments less --child.
  std::vector<char*> args{argv[0]};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;
  return tovra::app::runApp(count, args.data(), hooks);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--child") return runChild(argc, argv);

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto base =
      std::filesystem::temp_directory_path() / ("tovra-startup-bench-" + std::to_string(getpid()));
  std::vector<double> millis;
  for (int run = 0; run < runs; ++run) {
    const auto folder = base / std::to_string(run);
    std::filesystem::create_directories(folder / "home");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      setenv("TOVRA_WORKSPACE_DIR", folder.c_str(), 1);
      setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
      setenv("TOVRA_STARTUP_BENCH_FD", std::to_string(pipeFds[1]).c_str(), 1);
      execl("/proc/self/exe", argv[0], "--child", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    char byte = 0;
    const bool painted = read(pipeFds[0], &byte, 1) == 1;
    const auto painted_at = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!painted) {
      std::fprintf(stderr, "run %d: the child ended without a frame (status %d)\n", run, status);
      return 1;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(painted_at - started).count());
    std::printf("run %2d: %7.1f ms\n", run + 1, millis.back());
  }
  std::filesystem::remove_all(base);
  std::ranges::sort(millis);
  const double median = millis[millis.size() / 2];
  std::printf(
      "startup to first frame over %zu runs: min %.1f ms, median %.1f ms, max %.1f ms (goal < 400 ms)\n",
      millis.size(), millis.front(), median, millis.back());
  return 0;
}
