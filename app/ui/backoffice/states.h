#pragma once
// The empty state shown where a list has nothing, and the quiet button of
// modal footers.
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace tovra::app::ui {

// An action of a modal footer.
struct TovraModalAction {
  QString label;
  std::function<void()> onPressed;  // none: the action cannot be taken
  QString icon;
  bool destructive = false;
  QString key;
};

// A centred column: the title, an optional description below it and an
// optional action view (the state takes it over), 24 of padding around.
class TovraEmptyState : public QWidget {
  Q_OBJECT

 public:
  TovraEmptyState(const QString& title, const QString& description = {}, QWidget* action = nullptr,
                  QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void style();
  QLabel* title_;
  QLabel* description_ = nullptr;
};

// A footer action drawn as text (danger when destructive, else inkSoft); it
// is active only when enabled and the action has a callback, and an inactive
// button shows at half opacity and does not react. The action's key is the
// button's objectName.
class TovraModalQuietButton : public QWidget {
  Q_OBJECT

 public:
  explicit TovraModalQuietButton(TovraModalAction action, bool enabled = true, QWidget* parent = nullptr);
  bool active() const { return enabled_ && bool(action_.onPressed); }
  double drawnOpacity() const { return active() ? 1.0 : 0.5; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QFont font() const;
  TovraModalAction action_;
  bool enabled_;
};

}  // namespace tovra::app::ui
