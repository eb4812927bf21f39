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
#include "app/native/write_wiring.h"
#include "app/shell/app_version.h"
#include "app/shell/desktop_motion.h"
#include "app/shell/device_prefs.h"
#include "app/shell/l10n/app_locale.h"
#include "app/shell/main_root_view.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/theme_mode.h"
#include "app/shell/window_frame.h"
#include "app/shell/workspace_runtime.h"
#include "app/ui/feedback.h"

namespace tovra::app {

namespace shell {
Provider<bool> launchedAtLoginProvider("launchedAtLoginProvider", [](Ref&) { return false; });

QString hubManagedRefusalText(const ui::TovraLocalizations& catalogue) {
  return catalogue.hubManagedRefusal();
}

std::vector<Subscription> bindRootHooks(ProviderContainer& container) {
  std::vector<Subscription> bound;
  bound.push_back(container.listen(
      appLocaleProvider,
      [](const TovraLocale& locale) {
        const std::string text = hubManagedRefusalText(*locale.localizations()).toStdString();
        native::HubManagedWrite::describe = [text] { return text; };
      },
      true));
  bound.push_back(container.listen(
      hapticsProvider, [](const bool& on) { ui::TovraFeedback::instance().haptics = on; }, true));
  bound.push_back(container.listen(
      scanSoundsProvider, [](const bool& on) { ui::TovraFeedback::instance().scanSounds = on; }, true));
  return bound;
}

std::vector<Override> startupOverrides(std::vector<Override> featureOverrides,
                                       ui::TovraWindowControls* controls, bool launchedAtLogin) {
  std::vector<Override> overrides = std::move(featureOverrides);
  // The document design source binds here once printing exists.
  if (controls != nullptr) overrides.push_back(overrideWithValue(windowControlsProvider, controls));
  overrides.push_back(overrideWithValue(launchedAtLoginProvider, launchedAtLogin));
  return overrides;
}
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
  std::vector<shell::Subscription> hooks;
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

  // No workspace opens before the workspace gate has passed; it starts now
  // so it waits for the first frame while the window is built.
  if (hooks.workspaceGate) {
    auto gate = hooks.workspaceGate();
    shell::workspaceBeforeOpen() = gate;
    gate();
  }

  auto* window = new shell::MainWindow();
  started.window = window;
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  ui::TovraWindowControls* controls = shell::initFramelessWindow(window, shell::defaultWindowPlacementPath());
  const bool autostarted = launchedAtLogin(arguments);

  auto& container =
      shell::ProviderContainer::makeProcess(shell::startupOverrides(hooks.overrides, controls, autostarted));
  started.hooks = shell::bindRootHooks(container);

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
  QApplication::setApplicationVersion(shell::appVersionText());
  QApplication::setQuitOnLastWindowClosed(true);
  ui::TovraMotion::setSettings(std::make_shared<shell::DesktopMotionSettings>());

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  Started started;
  QTimer::singleShot(0, [&] { start(arguments, hooks, started); });
  const int code = QApplication::exec();
  delete started.window;
  return started.failed ? 1 : code;
}

}  // namespace tovra::app
