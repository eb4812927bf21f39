#pragma once
// Press, hover and focus feedback for any tile.
//
// TovraPressable wraps one child. It is enabled when it has a tap or a
// long-press callback; then a primary-button press (alone) presses it, a
// release inside taps it, holding it long-presses it, and Enter or Space
// taps it while it has focus. Over the child it paints a highlight (ink at
// 0.05 when hovered, 0.08 when focus-highlighted) and the press colour,
// faded in over 80 ms and out over 160 ms (a cut under reduced motion).
// pressScale() is the scale a painted tile applies about its centre; the
// child widget itself is not scaled. A disabled pressable shows nothing,
// keeps the default cursor and takes no focus. GUI thread only.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/ui/feedback.h"

class QTimer;
class QVariantAnimation;

namespace tovra::app::ui {

class TovraPressable : public QWidget {
  Q_OBJECT
 public:
  enum class Shape { rectangle, circle };
  struct Options {
    std::function<void()> onTap;
    std::function<void()> onLongPress;
    double pressedScale = 0.97;
    std::optional<QColor> pressColor;
    std::optional<double> radius;
    Shape shape = Shape::rectangle;
    std::optional<TovraHaptic> haptic;
    QString semanticLabel;
    bool button = false;
  };
  TovraPressable(QWidget* child, Options options, QWidget* parent = nullptr);

  bool isActive() const { return static_cast<bool>(options_.onTap || options_.onLongPress); }
  bool pressed() const { return pressed_; }
  double pressValue() const;
  double pressScale() const;
  // The highlight drawn now, or none.
  std::optional<QColor> highlight() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void runPress(double to, int ms);
  void press();
  void release();
  void tap();
  void paintOverlay(QPainter& painter);
  QWidget* child_;
  QWidget* overlay_;
  Options options_;
  QVariantAnimation* press_;
  QTimer* longPress_;
  bool pressed_ = false, hovered_ = false, focusHighlight_ = false;
};

}  // namespace tovra::app::ui
