// The back-office shell as the composition wires it: its state follows the
// providers, its status bar and lock reach the features, and the first
// shell fills the process-wide hooks. (One root view per program: a store
// that another test's container left opening must not outlive it here.)
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/features/composition/root_composition.h"
#include "app/features/signin/till_session.h"
#include "app/shell/app_shell.h"
#include "app/shell/app_version.h"
#include "app/shell/device_prefs.h"
#include "app/shell/global_hooks.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_records.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/tabs.h"
#include "app/ui/chrome_bar.h"
#include "app/ui/status_bar.h"
#include "app/features/composition/tests/root_fixture.h"
#include "testing/temp_dir.h"

namespace tovra::app::features::composition {
namespace {

using namespace shell;


TEST(RootComposition, TheShellFollowsItsProviders) {
  tovra::testing::TempDir folder;
  const QString root = QString::fromStdString(folder.path().string());
  writeDevicePrefs(root, R"({"entryChoice":"pos"})");
  using Settings = std::optional<native::SettingsEntity>;
  auto settings = std::make_shared<std::optional<StreamSink<Settings>>>();
  RootFixture app(root, {overrideWithValue(signin::tillSignedInProvider,
                                           std::vector<signin::TillSignedInUser>{{"u1", "Amina"}}),
                         overrideWith(settingsProvider,
                                      std::function<QCoro::Task<void>(Ref&, StreamSink<Settings>)>(
                                          [settings](Ref&, StreamSink<Settings> sink) -> QCoro::Task<void> {
                                            *settings = sink;
                                            co_return;
                                          }))});
  auto* shell = app.shown<AppShell>("app-shell");
  ASSERT_NE(shell, nullptr);
  auto* bar = app.shown<ui::TovraChromeBar>("chrome.bar");
  ASSERT_NE(bar, nullptr);
  // No settings yet: no company name, and no stand-in for one.
  EXPECT_EQ(bar->model().subtitle, "");
  auto* status = app.shown<ui::TovraStatusBar>("shell.statusBar");
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->model().middle.has_value());
  EXPECT_EQ(status->model().middle->label, "All changes saved on this device");
  ASSERT_FALSE(status->model().trailing.empty());
  EXPECT_EQ(status->model().trailing.front().label, "Online backup off");

  // A new company name reaches the chrome bar without any navigation.
  ASSERT_TRUE(settings->has_value());
  native::SettingsEntity named;
  named.companyName = "  Duka la Mama ";
  (*settings)->add(named);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->model().subtitle == "Duka la Mama"; }));

  // Lock engages the session lock of the signed-in till user, and the shell
  // takes no input while locked.
  ASSERT_TRUE(status->model().trailing.back().onTap);
  status->model().trailing.back().onTap();
  EXPECT_TRUE(app.container.read(signin::sessionLockProvider));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !shell->findChild<QWidget*>("app-shell.safe-area")->isEnabled(); }));
  EXPECT_TRUE(shell->systemBack());  // handled: nothing moves while locked

  // The process-wide hooks that other pages call; help opens as a tab.
  const GlobalHooks& hooks = globalHooks();
  ASSERT_TRUE(hooks.appVersion && hooks.lastSyncTime && hooks.deviceLabel && hooks.openHelp);
  EXPECT_EQ(hooks.appVersion(app.container), appVersionText());
  EXPECT_EQ(hooks.lastSyncTime(app.container), std::nullopt);  // no sync status yet
  hooks.openHelp(shell);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return app.container.read(tabsProvider)->state().activePageId == "help"; }));
}

}  // namespace
}  // namespace tovra::app::features::composition

namespace tovra::app::features::signin {
namespace {

// With nobody signed in on the till there is no session to lock: a lock that
// nothing could release would freeze the app.
TEST(SessionLock, LocksOnlyASignedInSession) {
  shell::ProviderContainer nobody;
  nobody.notifier(sessionLockProvider)->lock();
  EXPECT_FALSE(nobody.read(sessionLockProvider));

  shell::ProviderContainer someone(
      {shell::overrideWithValue(tillSignedInProvider, std::vector<TillSignedInUser>{{"u1", "Amina"}})});
  someone.notifier(sessionLockProvider)->lock();
  EXPECT_TRUE(someone.read(sessionLockProvider));
}

}  // namespace
}  // namespace tovra::app::features::signin
