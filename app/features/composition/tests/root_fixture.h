#pragma once
// The app's root view as the composition builds it, over a temporary
// workspace folder and a store that opens without the core library: what the
// composition's tests drive.
#include <QFile>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/features/composition/root_composition.h"
#include "app/shell/device_prefs.h"
#include "app/shell/main_root_view.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"

namespace tovra::app::features::composition {

class NoStore : public native::WorkspaceCalls {
 public:
  QCoro::Task<std::int64_t> openWorkspaceStore(std::string, std::string) override { co_return 1; }
  QCoro::Task<void> closeWorkspaceStore(std::int64_t) override { co_return; }
};

// Device preferences as a folder holds them before the app starts (the
// test fails when they cannot be written).
inline void writeDevicePrefs(const QString& root, const char* json) {
  QFile prefs(root + "/device.json");
  ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
  prefs.write(json);
}

struct RootFixture {
  explicit RootFixture(const QString& root, std::vector<shell::Override> more = {})
      : container(overrides(root, std::move(more))) {
    window.setRootView(shell::buildRootView(container, window, composeRootView));
    window.resize(1280, 800);
    window.show();
  }
  static std::vector<shell::Override> overrides(const QString& root, std::vector<shell::Override> more) {
    using namespace shell;
    std::vector<Override> all = {
        overrideWithValue(workspaceCallsProvider,
                          std::shared_ptr<native::WorkspaceCalls>(std::make_shared<NoStore>())),
        overrideWith(workspaceRootDirectoryProvider,
                     std::function<QCoro::Task<QString>(Ref&)>(
                         [root](Ref&) -> QCoro::Task<QString> { co_return root; })),
        overrideWithValue(devicePrefsFileProvider, root + "/device.json"),
    };
    for (Override& o : more) all.push_back(std::move(o));
    return all;
  }
  // The named widget once it shows, or null when it never does.
  template <class W = QWidget>
  W* shown(const char* name) {
    W* widget = nullptr;
    const bool found = QTest::qWaitFor([&] {
      widget = window.findChild<W*>(name);
      return widget != nullptr && widget->isVisible();
    });
    return found ? widget : nullptr;
  }
  shell::ProviderContainer container;  // outlives the window's views
  shell::MainWindow window;
};

}  // namespace tovra::app::features::composition
