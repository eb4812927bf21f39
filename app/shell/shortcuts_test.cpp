#include "app/shell/shortcuts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/shell/tab_leave_guard.h"

namespace tovra::app::shell {
namespace {

TEST(ShortcutFor, KeyTable) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    ShortcutAction action;
    bool whileTyping;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const std::vector<Case> cases = {
      {Qt::Key_K, ctrl, ShortcutAction::commandPalette, true},
      {Qt::Key_W, ctrl, ShortcutAction::closeTab, true},
      {Qt::Key_Tab, ctrl, ShortcutAction::nextTab, true},
      {Qt::Key_Tab, ctrl | Qt::ShiftModifier, ShortcutAction::previousTab, true},
      {Qt::Key_Backtab, ctrl | Qt::ShiftModifier, ShortcutAction::previousTab, true},
      {Qt::Key_N, ctrl, ShortcutAction::newSalesOrder, false},
      {Qt::Key_I, ctrl, ShortcutAction::importData, false},
      {Qt::Key_E, ctrl, ShortcutAction::exportData, false},
      {Qt::Key_Left, Qt::AltModifier, ShortcutAction::stepBack, false},
      // Not bound: other modifiers, or Shift where none is shown.
      {Qt::Key_N, ctrl | Qt::AltModifier, ShortcutAction::none, false},
      {Qt::Key_N, ctrl | Qt::MetaModifier, ShortcutAction::none, false},
      {Qt::Key_N, ctrl | Qt::ShiftModifier, ShortcutAction::none, false},
      {Qt::Key_N, Qt::NoModifier, ShortcutAction::none, false},
      {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, ShortcutAction::none, false},
      {Qt::Key_Left, ctrl, ShortcutAction::none, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortcutFor(c.key, c.mods), c.action) << c.key << " " << c.mods.toInt();
    EXPECT_EQ(runsWhileTyping(c.action), c.whileTyping) << c.key;
  }
  EXPECT_EQ(shortcutDisplay("Mod+K"), "Ctrl+K");
  EXPECT_EQ(shortcutDisplay("Control+Shift+Tab"), "Control+Shift+Tab");
}

QCoro::Task<bool> answer(bool allowed) { co_return allowed; }

struct ShellKeys : ::testing::Test {
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) {
                           went << location;
                           tabs.noteLocation(location);
                         }};
  QWidget shell;
  QLineEdit* field = new QLineEdit(&shell);
  QWidget* plain = new QWidget(&shell);
  bool locked = false;
  int palettes = 0;
  TovraShortcuts* keys = nullptr;

  ShellKeys() {
    auto* layout = new QVBoxLayout(&shell);
    layout->addWidget(field);
    layout->addWidget(plain);
    plain->setFocusPolicy(Qt::StrongFocus);
    keys = new TovraShortcuts(&shell, &navigator, {[this] { ++palettes; }, [this] { return locked; }});
    shell.show();
    QApplication::setActiveWindow(&shell);
    for (const char* id : {"customer-list", "product-list"}) tabs.noteLocation(tabs.open(*tovraPageById(id)));
    went.clear();
  }
  void press(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
};

TEST_F(ShellKeys, PageShortcutsOpenNothingWhileTyping) {
  press(field, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(went.isEmpty());
  EXPECT_FALSE(tabs.state().has("new-sales-order"));
  press(plain, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(tabs.state().activePageId, "new-sales-order");
  EXPECT_EQ(went.size(), 1);
  // The palette and tab keys run in a field too.
  press(field, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(palettes, 1);
  press(field, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs.state().activePageId, "customer-list");  // wraps to the first
}

TEST_F(ShellKeys, CtrlWClosesTheActiveTabThroughItsGuard) {
  guards.registerGuard("product-list", [] { return answer(false); });
  press(plain, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(tabs.state().has("product-list"));  // refused
  guards.registerGuard("product-list", [] { return answer(true); });
  press(plain, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(tabs.state().has("product-list"));

  tabs.noteLocation(tabs.home());
  const auto before = tabs.state().openPages.size();
  press(plain, Qt::Key_W, Qt::ControlModifier);  // Home shown: nothing to close
  EXPECT_EQ(tabs.state().openPages.size(), before);
}

TEST_F(ShellKeys, CtrlShiftTabAsksTheGuardOfTheTabItLeaves) {
  guards.registerGuard("product-list", [] { return answer(false); });
  press(plain, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tabs.state().activePageId, "product-list");
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(ShellKeys, BackKeysAndTheMouseBackButton) {
  ASSERT_TRUE(tabs.canStepBack());
  press(field, Qt::Key_Left, Qt::AltModifier);  // typing: no step back
  EXPECT_TRUE(went.isEmpty());
  QTest::mousePress(field, Qt::BackButton);  // the mouse back button steps back while typing
  EXPECT_EQ(went.size(), 1);
  press(plain, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(went.size(), 2);
}

TEST_F(ShellKeys, NothingWhileLocked) {
  locked = true;
  press(plain, Qt::Key_Left, Qt::AltModifier);
  QTest::mousePress(plain, Qt::BackButton);
  press(plain, Qt::Key_W, Qt::ControlModifier);
  press(plain, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(went.isEmpty());
  EXPECT_EQ(palettes, 0);
  EXPECT_EQ(tabs.state().openPages.size(), 2u);
}

TEST(TypingInField, EditableFieldsOnly) {
  QWidget box;
  QLineEdit editable(&box);
  QLineEdit readOnly(&box);
  readOnly.setReadOnly(true);
  EXPECT_TRUE(typingInField(&editable));
  EXPECT_FALSE(typingInField(&readOnly));
  EXPECT_FALSE(typingInField(&box));
  EXPECT_FALSE(typingInField(nullptr));
}

}  // namespace
}  // namespace tovra::app::shell
