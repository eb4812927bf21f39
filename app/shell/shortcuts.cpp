#include "app/shell/shortcuts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/shell/tab_leave_guard.h"

namespace tovra::app::shell {

ShortcutAction shortcutFor(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  if (mods == Qt::AltModifier && key == Qt::Key_Left) return ShortcutAction::stepBack;
  const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier) &&
                    !mods.testFlag(Qt::MetaModifier);
  if (!ctrl) return ShortcutAction::none;
  const bool shift = mods.testFlag(Qt::ShiftModifier);
  if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift)) return ShortcutAction::previousTab;
  if (shift) return ShortcutAction::none;
  switch (key) {
    case Qt::Key_K:
      return ShortcutAction::commandPalette;
    case Qt::Key_W:
      return ShortcutAction::closeTab;
    case Qt::Key_Tab:
      return ShortcutAction::nextTab;
    case Qt::Key_N:
      return ShortcutAction::newSalesOrder;
    case Qt::Key_I:
      return ShortcutAction::importData;
    case Qt::Key_E:
      return ShortcutAction::exportData;
    default:
      return ShortcutAction::none;
  }
}

bool runsWhileTyping(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::commandPalette:
    case ShortcutAction::closeTab:
    case ShortcutAction::nextTab:
    case ShortcutAction::previousTab:
      return true;
    default:
      return false;
  }
}

QString shortcutPageId(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::newSalesOrder:
      return QStringLiteral("new-sales-order");
    case ShortcutAction::importData:
      return QStringLiteral("import-data");
    case ShortcutAction::exportData:
      return QStringLiteral("export-data");
    default:
      return {};
  }
}

QString shortcutDisplay(const QString& keys) {
  QStringList parts = keys.split(QLatin1Char('+'));
  for (QString& part : parts) {
    if (part == QLatin1String("Mod")) part = QStringLiteral("Ctrl");
  }
  return parts.join(QLatin1Char('+'));
}

bool typingInField(const QWidget* focus) {
  for (const QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
  }
  return false;
}

TovraShortcuts::TovraShortcuts(QWidget* shell, TabNavigator* navigator, Hooks hooks)
    : QObject(shell), shell_(shell), navigator_(navigator), hooks_(std::move(hooks)) {
  qApp->installEventFilter(this);
}

TovraShortcuts::~TovraShortcuts() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TovraShortcuts::inShell(QObject* watched) const {
  auto* w = qobject_cast<QWidget*>(watched);
  return w && shell_ && (w == shell_ || shell_->isAncestorOf(w));
}

bool TovraShortcuts::mayStepBack() const {
  if (hooks_.locked && hooks_.locked()) return false;
  return navigator_ && navigator_->tabs() && navigator_->tabs()->canStepBack();
}

bool TovraShortcuts::trigger(ShortcutAction action, bool typing) {
  if (action == ShortcutAction::none || !navigator_ || !shell_) return false;
  if (hooks_.locked && hooks_.locked()) return false;
  if (typing && !runsWhileTyping(action) && action != ShortcutAction::stepBack) return false;
  TabsController* tabs = navigator_->tabs();
  const QPointer<QObject> view(shell_.data());
  switch (action) {
    case ShortcutAction::commandPalette:
      if (hooks_.commandPalette) hooks_.commandPalette();
      return true;
    case ShortcutAction::closeTab:
      if (tabs && tabs->state().activePageId) navigator_->closeTabGuarded(view, *tabs->state().activePageId);
      return true;
    case ShortcutAction::nextTab:
      navigator_->leaveTab(view, TabMove::next());
      return true;
    case ShortcutAction::previousTab:
      navigator_->leaveTab(view, TabMove::previous());
      return true;
    case ShortcutAction::newSalesOrder:
    case ShortcutAction::importData:
    case ShortcutAction::exportData:
      if (const TovraPage* page = tovraPageById(shortcutPageId(action))) navigator_->leaveTab(view, TabMove::open(*page));
      return true;
    case ShortcutAction::stepBack:
      // Alt+Left is not handled while typing or with nothing to step back to.
      if (typing || !mayStepBack()) return false;
      navigator_->stepBackGuarded(view);
      return true;
    case ShortcutAction::none:
      break;
  }
  return false;
}

bool TovraShortcuts::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The back button steps back whether or not a field has the focus; the
    // press still reaches the views below.
    if (mouse->buttons().testFlag(Qt::BackButton) && inShell(watched) && mayStepBack()) {
      navigator_->stepBackGuarded(QPointer<QObject>(shell_.data()));
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!inShell(watched)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const ShortcutAction action = shortcutFor(key->key(), key->modifiers());
  if (action == ShortcutAction::none) return false;
  const bool typing = typingInField(QApplication::focusWidget());
  if (type == QEvent::ShortcutOverride) {
    // Claim the keys before a field's own bindings see them.
    if (!typing || runsWhileTyping(action)) event->accept();
    return false;
  }
  // Each press travels up the parent chain; handle it only at its receiver.
  if (watched != QApplication::focusWidget() && QApplication::focusWidget() && inShell(QApplication::focusWidget())) {
    return false;
  }
  return trigger(action, typing);
}

}  // namespace tovra::app::shell
