#pragma once
// The shell's keyboard shortcuts and back keys. TovraShortcuts watches the key
// and mouse presses that reach the shell and turns them into tab navigation:
//   Ctrl+K palette, Ctrl+W close the active tab (through its leave guard),
//   Ctrl+Tab / Ctrl+Shift+Tab next / previous tab, Ctrl+N / Ctrl+I / Ctrl+E
//   open new-sales-order / import-data / export-data (not while typing in a
//   field), Alt+Left step back (not while typing), the mouse back button
//   step back (also while typing; the press still reaches the views below).
// Every move that leaves a tab goes through TabNavigator, which asks the
// tab's leave guard first. While the session is locked nothing is handled.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tovra::app::shell {

class TabNavigator;

enum class ShortcutAction {
  none,
  commandPalette,
  closeTab,
  nextTab,
  previousTab,
  newSalesOrder,
  importData,
  exportData,
  stepBack,
};

// The action bound to a key press (Qt key code and modifiers; keypad and
// Meta/Alt rules as bound). Ctrl+Shift+Tab may arrive as Backtab.
ShortcutAction shortcutFor(int key, Qt::KeyboardModifiers modifiers);
// Whether the action runs while a text field holds the focus.
bool runsWhileTyping(ShortcutAction action);
// The page a page shortcut opens; empty for other actions.
QString shortcutPageId(ShortcutAction action);
// The display text of shortcut keys: "Mod" becomes "Ctrl" ("Mod+K" -> "Ctrl+K").
QString shortcutDisplay(const QString& keys);

// True when the widget (as a rule the focus widget) is an editable text field.
bool typingInField(const QWidget* focus);

class TovraShortcuts : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void()> commandPalette;
    std::function<bool()> locked;  // none: never locked
  };

  // Watches input that reaches `shell` or its children (an application-wide
  // event filter scoped to the shell).
  TovraShortcuts(QWidget* shell, TabNavigator* navigator, Hooks hooks);
  ~TovraShortcuts() override;

  // Runs an action as its key would (typing state given); true when handled.
  bool trigger(ShortcutAction action, bool typing);
  // Alt+Left and the back button may step back.
  bool mayStepBack() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inShell(QObject* watched) const;

  QPointer<QWidget> shell_;
  QPointer<TabNavigator> navigator_;
  Hooks hooks_;
};

}  // namespace tovra::app::shell
