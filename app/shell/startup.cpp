#include "app/shell/startup.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace tovra::app {
namespace {

bool displayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

QString workspaceRoot() {
  QString fromEnv = qEnvironmentVariable("TOVRA_WORKSPACE_DIR").trimmed();
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

int runApp(int argc, char** argv) {
  if (!displayAvailable()) {
    std::fputs("Tovra needs a graphical display: none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                "Start it from a desktop session, or under Xvfb (xvfb-run).\n",
                stderr);
    return 3;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Tovra");
  QApplication::setOrganizationName("Tovra");

  const QString root = workspaceRoot();
  if (!QDir().mkpath(root)) {
    std::fprintf(stderr, "Tovra cannot create its workspace folder %s\n", qPrintable(root));
    return 1;
  }

  const QString bridgePath = QApplication::applicationDirPath() + "/libtovra_bridge.so";
  void* bridge = dlopen(bridgePath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (bridge == nullptr) {
    std::fprintf(stderr, "Tovra could not load its core library: %s\n", dlerror());
    return 1;
  }

  QMainWindow window;
  window.setObjectName("mainWindow");
  window.setWindowTitle("Tovra");
  auto* label = new QLabel(QString("Workspace folder: %1").arg(QDir::toNativeSeparators(root)));
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1280, 720);
  window.show();
  return QApplication::exec();
}

}  // namespace tovra::app
