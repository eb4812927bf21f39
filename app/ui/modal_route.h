#pragma once
// Modal routes of the UI kit: every dialog, form dialog and form sheet is a
// layer inside the window (a child of its top-level widget), stacked above
// the layers opened before it. A layer covers the window with a scrim and
// holds one frame; it closes with a result (QVariant, invalid when
// dismissed). Gestures (a tap outside the frame, Escape, the close button)
// obey the layer's dismissal rule; code can always close it with pop().

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace tovra::app::ui {

enum class TovraModalDismiss { never, closable, guardUnsaved, explicitOnly };

class TovraModalRoute : public QWidget {
  Q_OBJECT

 public:
  // Takes ownership of `frame` and shows itself over `window`'s whole area.
  TovraModalRoute(QWidget* window, QWidget* frame, TovraModalDismiss dismiss);
  ~TovraModalRoute() override;

  TovraModalDismiss dismiss() const { return dismiss_; }
  // Unsaved changes in the frame: gestures then ask before closing.
  void setDirty(bool dirty) { dirty_ = dirty; }
  bool dirty() const { return dirty_; }
  // A busy layer refuses every gesture.
  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  // Closes the layer with a result (idempotent).
  void pop(const QVariant& result = {});
  // A tap outside the frame.
  void outsideTap();
  // Escape, the system back action or the close button.
  void backGesture();

  // Places the frame: dialogs centred, sheets along the right edge.
  void relayout();

  // The innermost layer that holds `widget`, or nullptr.
  static TovraModalRoute* of(const QWidget* widget);
  // The top-level widget that layers are placed in for a context widget.
  static QWidget* hostFor(QWidget* context);

 signals:
  void closed(QVariant result);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<> askBeforeLeaving();

  TovraModalDismiss dismiss_;
  QPointer<QWidget> frame_;
  bool dirty_ = false;
  bool busy_ = false;
  bool holding_ = false;  // a leave confirmation is on screen
  bool done_ = false;
};

// Opens a layer around `frame` and waits for its result.
QCoro::Task<QVariant> showModalRoute(QWidget* context, QWidget* frame, TovraModalDismiss dismiss);

// A small confirmation: true only when the confirm button was pressed.
QCoro::Task<bool> showTovraConfirmDialog(QWidget* context, QString confirmLabel, QString message, QString title,
                                         QString cancelLabel = QStringLiteral("Cancel"),
                                         QString confirmKey = {}, bool destructive = false);

struct TovraFormFrameOptions {
  QString description;
  bool padded = true;
  bool scrollable = true;
  bool fitContent = false;  // sheets only
};

// A form page over the current tab: centred card (dialog) or side sheet.
QCoro::Task<QVariant> showTovraFormDialog(QWidget* context, QWidget* content, QString title,
                                          TovraFormFrameOptions options = {},
                                          TovraModalDismiss dismiss = TovraModalDismiss::guardUnsaved);
QCoro::Task<QVariant> showTovraFormSheet(QWidget* context, QWidget* content, QString title,
                                         TovraFormFrameOptions options = {});

}  // namespace tovra::app::ui
