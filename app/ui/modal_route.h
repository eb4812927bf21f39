#pragma once
// Modal routes of the UI kit: every dialog, form dialog and form sheet is a
// layer inside the window (a child of its top-level widget), stacked above
// the layers opened before it. A layer covers the window with a scrim and
// holds one frame; it closes with a result (QVariant, invalid when
// dismissed). Gestures (a tap outside the frame, Escape, the close button)
// obey the layer's dismissal rule; code can always close it with pop().

#include <QCoroTask>
#include <QPixmap>
#include <QSizeF>
#include <QVariantAnimation>
#include <functional>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QVBoxLayout;

namespace tovra::app::ui {

enum class TovraModalDismiss { never, closable, guardUnsaved, explicitOnly };

// How a layer stands and moves. `standard`: dialogs centred and form sheets
// at the right edge, shown and closed at once. `calm`: the frame covers the
// window over a blurred, tinted copy of it, and the layer fades in and out.
// `compactSheet`: a bottom sheet that rises over 300 ms (ease-out cubic)
// and falls over 150 ms (ease-in cubic). `compactCard`: a centred card that
// scales up from 0.96 and fades in (the modal card motion). Every motion is
// a cut under reduced motion.
enum class TovraModalLook { standard, calm, compactSheet, compactCard };

// The largest a compact modal card may be in a window: 980 wide (and no
// wider than the window), and the window's height less the keyboard inset
// and 48, but at least 240 and at most 640.
QSizeF compactModalLimits(const QSizeF& window, double keyboardInset);

class TovraModalRoute : public QWidget {
  Q_OBJECT

 public:
  // Takes ownership of `frame` and shows itself over `window`'s whole area.
  TovraModalRoute(QWidget* window, QWidget* frame, TovraModalDismiss dismiss);
  ~TovraModalRoute() override;

  // Gives the layer its look and starts its entrance; call once, right
  // after construction.
  void present(TovraModalLook look);
  TovraModalLook look() const { return look_; }
  // The entrance's progress: 0 hidden .. 1 in place (1 for `standard`).
  double progress() const { return progress_; }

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
  // Runs the layer's motion from the current progress to `to`, then `done`.
  void animateTo(double to, std::function<void()> done);
  // Places the frame at rest for the look, then moves it by the motion.
  QRect restingGeometry() const;

  TovraModalLook look_ = TovraModalLook::standard;
  double progress_ = 1;
  bool leaving_ = false;
  QPixmap backdrop_;  // the calm look's blurred copy of the window
  QPointer<QVariantAnimation> motion_;

  TovraModalDismiss dismiss_;
  QPointer<QWidget> frame_;
  bool dirty_ = false;
  bool busy_ = false;
  bool holding_ = false;  // a leave confirmation is on screen
  bool done_ = false;
};

// Opens a layer around `frame` and waits for its result.
QCoro::Task<QVariant> showModalRoute(QWidget* context, QWidget* frame, TovraModalDismiss dismiss,
                                     TovraModalLook look = TovraModalLook::standard);

// The calm sheet: `content` (as a rule a TovraCalmSheet) over the calm
// backdrop: centred with 16 around it in a window at least 600 wide, else
// along the bottom edge. A tap outside closes it (with no value) only when
// `barrierDismissible`. Completes with the value it is closed with.
QCoro::Task<QVariant> showTovraCalmSheet(QWidget* context, QWidget* content, bool barrierDismissible = true);
// A modal bottom sheet of `content` over the compact scrim; completes with
// its result (none when dismissed).
QCoro::Task<QVariant> showCompactSheet(QWidget* context, QWidget* content);
// A centred modal card of `content` over the compact scrim, limited by
// compactModalLimits and clipped to a radius of 28.
QCoro::Task<QVariant> showCompactModal(QWidget* context, QWidget* content);

// The calm sheet's card frame: a surface card (radius 28, 24 of padding,
// at most 440 wide) that plays the modal card motion once, over 200 ms,
// from the moment it is made.
class TovraCalmSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TovraCalmSheet(QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }
  // The arrival's progress, 0 .. 1.
  double arrival() const { return arrival_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* body_;
  double arrival_ = 0;
};

// A small confirmation: true only when the confirm button was pressed.
QCoro::Task<bool> showTovraConfirmDialog(QWidget* context, QString confirmLabel, QString message, QString title,
                                         QString cancelLabel = QStringLiteral("Cancel"),
                                         QString confirmKey = {}, bool destructive = false);

enum class TovraSheetSize { md, picker, xl };

struct TovraFormFrameOptions {
  QString description;
  bool padded = true;
  bool scrollable = true;
  bool fitContent = false;  // sheets only
  // Views the frame takes over: before the title (a monogram tile), beside
  // the title (a status tag), and below the body.
  QWidget* leading = nullptr;
  QWidget* titleTag = nullptr;
  QWidget* footer = nullptr;
  // Sheets only: md is 520 wide at least, picker 440, xl 640.
  TovraSheetSize size = TovraSheetSize::xl;
};

// A form page over the current tab: centred card (dialog) or side sheet.
QCoro::Task<QVariant> showTovraFormDialog(QWidget* context, QWidget* content, QString title,
                                          TovraFormFrameOptions options = {},
                                          TovraModalDismiss dismiss = TovraModalDismiss::guardUnsaved);
QCoro::Task<QVariant> showTovraFormSheet(QWidget* context, QWidget* content, QString title,
                                         TovraFormFrameOptions options = {});

}  // namespace tovra::app::ui
