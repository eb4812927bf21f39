#pragma once
// What views may do to the native main window: minimise, maximise or restore,
// close, move it with the pointer and open its system menu; and two observed
// flags, maximised and focused. Setting a flag to its present value notifies
// nobody.
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class QWidget;

namespace tovra::app::ui {

class TovraWindowControls : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool maximized() const { return maximized_; }
  bool focused() const { return focused_; }
  virtual void minimize() = 0;
  virtual void toggleMaximize() = 0;
  virtual void close() = 0;
  virtual void startDrag() = 0;
  virtual void showSystemMenu() = 0;

 signals:
  void maximizedChanged(bool maximized);
  void focusedChanged(bool focused);

 protected:
  void setMaximized(bool value) {
    if (value == maximized_) return;
    maximized_ = value;
    emit maximizedChanged(value);
  }
  void setFocused(bool value) {
    if (value == focused_) return;
    focused_ = value;
    emit focusedChanged(value);
  }

 private:
  bool maximized_ = false;
  bool focused_ = true;
};

// The bars that a window frame's caption buttons sit in. A view that draws a
// bar along the window's top edge makes it a caption area; while one is
// shown, the frame drops its own caption strip and sizes its buttons to the
// area shown last. The frame creates one registry for its life and carries it
// for the views below it.
class TovraCaptionRegistry : public QObject {
  Q_OBJECT
 public:
  TovraCaptionRegistry(TovraWindowControls* controls, QWidget* frame);
  TovraWindowControls* controls() const { return controls_; }
  void add(QWidget* area);
  // Notifies only when the area was there.
  void remove(QWidget* area);
  // The height of the area added last, or none without areas.
  std::optional<int> barHeight() const;
  // The registry of the nearest frame around the widget, or none.
  static TovraCaptionRegistry* of(const QWidget* widget);

 signals:
  void changed();

 private:
  TovraWindowControls* controls_;
  std::vector<QPointer<QWidget>> areas_;
};

// The controls of the nearest window frame around the widget; none outside a
// frame (the native title bar is kept).
TovraWindowControls* windowControlsOf(const QWidget* widget);

// Makes `bar` a caption area of its frame while it is shown and `active`:
// it joins the nearest frame's registry when shown, leaves it when hidden or
// destroyed, and a change of its height lays the frame out again.
class TovraWindowCaptionArea : public QObject {
  Q_OBJECT
 public:
  explicit TovraWindowCaptionArea(QWidget* bar);
  ~TovraWindowCaptionArea() override;
  void setActive(bool active);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void join();
  void leave();
  QWidget* bar_;
  bool active_ = true;
  QPointer<TovraCaptionRegistry> registry_;
};

// Lets the pointer handle the window through `target` as through a title
// bar: dragging with the primary button moves the window, a double click
// maximises or restores it, a secondary click opens the system menu. The
// controls are looked up at each event, so outside a frame nothing happens.
void installWindowDragGestures(QWidget* target);

}  // namespace tovra::app::ui
