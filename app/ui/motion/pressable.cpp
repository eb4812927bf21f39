#include "app/ui/motion/pressable.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/ui/motion.h"
#include "app/ui/paint_overlay.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

TovraPressable::TovraPressable(QWidget* child, Options options, QWidget* parent)
    : QWidget(parent),
      child_(child),
      overlay_(new TovraPaintOverlay(this, [this](QPainter& p) { paintOverlay(p); })),
      options_(std::move(options)),
      press_(new QVariantAnimation(this)),
      longPress_(new QTimer(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child_);
  child_->setAttribute(Qt::WA_TransparentForMouseEvents);
  press_->setStartValue(0.0);
  press_->setEndValue(1.0);
  press_->setDuration(80);
  connect(press_, &QVariantAnimation::valueChanged, overlay_, qOverload<>(&QWidget::update));
  longPress_->setSingleShot(true);
  longPress_->setInterval(500);
  connect(longPress_, &QTimer::timeout, this, [this] {
    if (!pressed_ || !options_.onLongPress) return;
    release();
    options_.onLongPress();
  });
  setFocusPolicy(isActive() ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setAttribute(Qt::WA_Hover);
  if (!options_.semanticLabel.isEmpty()) setAccessibleName(options_.semanticLabel);
  overlay_->raise();
}

double TovraPressable::pressValue() const { return press_->currentValue().toDouble(); }

double TovraPressable::pressScale() const {
  if (options_.pressedScale >= 1) return 1;
  return 1 - (1 - options_.pressedScale) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(pressValue());
}

std::optional<QColor> TovraPressable::highlight() const {
  if (!isActive() || !(hovered_ || focusHighlight_)) return std::nullopt;
  return withAlpha(compactTokens(this).ink, focusHighlight_ ? 0.08 : 0.05);
}

// Runs the press value from where it is now to `to`.
void TovraPressable::runPress(double to, int ms) {
  const double from = pressValue();
  press_->stop();
  press_->setStartValue(from);
  press_->setEndValue(to);
  press_->setDuration(ms);
  TovraMotion::start(press_);
}

void TovraPressable::press() {
  pressed_ = true;
  runPress(1, 80);
  overlay_->update();
}

void TovraPressable::release() {
  longPress_->stop();
  if (!pressed_) return;
  pressed_ = false;
  runPress(0, 160);
  overlay_->update();
}

void TovraPressable::tap() {
  if (!options_.onTap) return;
  if (options_.haptic) TovraFeedback::instance().haptic(*options_.haptic);
  options_.onTap();
}

void TovraPressable::mousePressEvent(QMouseEvent* event) {
  if (!isActive() || event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  press();
  if (options_.onLongPress) longPress_->start();
}

void TovraPressable::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  release();
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void TovraPressable::keyPressEvent(QKeyEvent* event) {
  if (isActive() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    tap();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TovraPressable::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  overlay_->update();
  QWidget::enterEvent(event);
}

void TovraPressable::leaveEvent(QEvent* event) {
  hovered_ = false;
  overlay_->update();
  QWidget::leaveEvent(event);
}

void TovraPressable::focusInEvent(QFocusEvent* event) {
  // Only keyboard focus shows the focus highlight.
  focusHighlight_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  overlay_->update();
  QWidget::focusInEvent(event);
}

void TovraPressable::focusOutEvent(QFocusEvent* event) {
  focusHighlight_ = false;
  release();
  overlay_->update();
  QWidget::focusOutEvent(event);
}

void TovraPressable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  overlay_->setGeometry(rect());
}

void TovraPressable::paintOverlay(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF box = rect();
  const auto fill = [&](const QColor& color) {
    p.setBrush(color);
    if (options_.shape == Shape::circle) {
      p.drawEllipse(box);
    } else if (options_.radius) {
      p.drawRoundedRect(box, *options_.radius, *options_.radius);
    } else {
      p.drawRect(box);
    }
  };
  if (const auto light = highlight()) fill(*light);
  const double value = pressValue();
  if (options_.pressColor && value > 0) {
    QColor c = *options_.pressColor;
    c.setAlphaF(static_cast<float>(c.alphaF() * value));
    fill(c);
  }
}

}  // namespace tovra::app::ui
