#include "app/features/composition/root_composition.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/shell/app_shell.h"
#include "app/shell/command_palette.h"
#include "app/shell/command_palette_commands.h"
#include "app/shell/command_palette_test_native.h"
#include "app/shell/device_prefs.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"
#include "app/features/composition/tests/root_fixture.h"
#include "testing/temp_dir.h"

namespace tovra::app::features::composition {
namespace {

using namespace shell;


TEST(RootComposition, FreshWorkspaceChoosesThenShowsTheShellWithItsPalette) {
  tovra::testing::TempDir folder;
  const QString root = QString::fromStdString(folder.path().string());
  RootFixture app(root);

  ASSERT_NE(app.shown("entry.screen"), nullptr);
  EXPECT_EQ(app.window.findChild<AppShell*>(), nullptr);
  auto* next = app.shown<QPushButton>("entry.continue");
  ASSERT_NE(next, nullptr);
  next->click();

  auto* shell = app.shown<AppShell>("app-shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->location(), "/app/home");
  EXPECT_TRUE(QTest::qWaitFor([&] { return app.window.findChild<QWidget*>("entry.screen") == nullptr; }));
  // The choice reached the device preferences file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(root + "/device.json"); }));
  EXPECT_EQ(loadDevicePreferences(root + "/device.json").entryChoice, EntryChoice::pos);

  // Ctrl+K opens the command palette over the shell, and again closes it.
  shell::testing::FakePaletteNative native;
  shell->setFocus();
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr && shell->isAncestorOf(focus) ? focus : shell, Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return paletteOpenProvider().isOpen(); }));
  EXPECT_NE(app.window.findChild<CommandPaletteDialog*>(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([] { return !paletteOpenProvider().isOpen(); }));
}

TEST(RootComposition, StoredChoiceGoesStraightToTheShell) {
  tovra::testing::TempDir folder;
  const QString root = QString::fromStdString(folder.path().string());
  writeDevicePrefs(root, R"({"entryChoice":"pos"})");
  RootFixture app(root);

  ASSERT_NE(app.shown<AppShell>("app-shell"), nullptr);
  EXPECT_EQ(app.window.findChild<QWidget*>("entry.screen"), nullptr);
}

}  // namespace
}  // namespace tovra::app::features::composition
