#include "app/shell/startup.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/native/bridge/bridge_library.h"
#include "app/shell/device_prefs.h"
#include "app/shell/main_root_view.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/theme_mode.h"
#include "app/shell/window_frame.h"

namespace tovra::app {

namespace shell {
Provider<bool> launchedAtLoginProvider("launchedAtLoginProvider", [](Ref&) { return false; });
}  // namespace shell

namespace {

bool displayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

struct Started {
  shell::MainWindow* window = nullptr;
  bool failed = false;
};

QCoro::Task<void> start(std::vector<std::string> arguments, StartupHooks hooks, Started& started) {
  try {
    co_await native::BridgeLibrary::instance().init();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Tovra could not start its core library: %s\n", error.what());
    started.failed = true;
    QApplication::exit(1);
    co_return;
  }

  auto* window = new shell::MainWindow();
  started.window = window;
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  ui::TovraWindowControls* controls = shell::initFramelessWindow(window);
  const bool autostarted = launchedAtLogin(arguments);

  std::vector<shell::Override> overrides;
  if (controls != nullptr)
    overrides.push_back(shell::overrideWithValue(shell::windowControlsProvider, controls));
  overrides.push_back(shell::overrideWithValue(shell::launchedAtLoginProvider, autostarted));
  auto& container = shell::ProviderContainer::makeProcess(std::move(overrides));

  window->setRootView(shell::buildRootView(container, *window, hooks.composeRootView));
  window->onFirstFrame = hooks.onFirstFrame;
  // A start at log-in keeps the window hidden until something shows it.
  if (!autostarted) window->show();
}

}  // namespace

bool launchedAtLogin(const std::vector<std::string>& arguments) {
  return std::ranges::find(arguments, std::string("--autostart")) != arguments.end();
}

int runApp(int argc, char** argv, StartupHooks hooks) {
  if (!displayAvailable()) {
    std::fputs(
        "Tovra needs a graphical display: none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "Start it from a desktop session, or under Xvfb (xvfb-run).\n",
        stderr);
    return 3;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Tovra");
  QApplication::setOrganizationName("Tovra");
  QApplication::setQuitOnLastWindowClosed(true);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  Started started;
  QTimer::singleShot(0, [&] { start(arguments, hooks, started); });
  const int code = QApplication::exec();
  delete started.window;
  return started.failed ? 1 : code;
}

}  // namespace tovra::app
