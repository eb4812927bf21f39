#pragma once
// What views may do to the native main window: minimise, maximise or restore,
// close, move it with the pointer and open its system menu; and two observed
// flags, maximised and focused. Setting a flag to its present value notifies
// nobody.
#include <QObject>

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

}  // namespace tovra::app::ui
