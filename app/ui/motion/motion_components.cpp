#include "app/ui/motion/motion_components.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ui/motion.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {
namespace {


QVariantAnimation* unitAnimation(QObject* owner, int ms, double initial) {
  auto* animation = new QVariantAnimation(owner);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(ms);
  // A fresh animation reports its start value; move it to where it rests.
  animation->setCurrentTime(static_cast<int>(initial * ms));
  return animation;
}

double valueOf(const QVariantAnimation* animation) {
  if (animation->state() != QAbstractAnimation::Running && animation->currentTime() >= animation->duration()) {
    return 1;
  }
  return animation->currentValue().toDouble();
}

// Runs the animation forward from 0 (TovraMotion decides whether it moves).
void runForward(QVariantAnimation* animation) {
  animation->stop();
  animation->setDirection(QAbstractAnimation::Forward);
  animation->setCurrentTime(0);
  TovraMotion::start(animation);
}

}  // namespace

double overshoot(double t) {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.3, 1.3), QPointF(0.5, 1.0), QPointF(1, 1));
    return c;
  }();
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return curve.valueForProgress(t);
}

double shakeOffset(double distance, double t) {
  if (t <= 0 || t >= 1) return 0;
  return distance * (1 - t) * std::sin(6 * std::numbers::pi * t);
}

double growInScale(double t, std::chrono::microseconds delay, std::chrono::microseconds total) {
  if (t >= 1) return 1;
  const double c = total.count() > 0 ? static_cast<double>(delay.count()) / static_cast<double>(total.count()) : 0;
  const double u = c >= 1 ? 0 : std::clamp((t - c) / (1 - c), 0.0, 1.0);
  return std::max(0.001, easeOutCubic(u));
}

std::chrono::milliseconds staggeredDelay(int index) {
  return std::chrono::milliseconds(30 * std::clamp(index, 0, 4));
}

QColor washColor(const QObject* context) {
  const TovraCompactTokens& t = compactTokens(context);
  const auto mix = [](float a, float b) { return a + (b - a) * 0.05f; };
  return QColor::fromRgbF(mix(t.sunken.redF(), t.ink.redF()), mix(t.sunken.greenF(), t.ink.greenF()),
                          mix(t.sunken.blueF(), t.ink.blueF()), 1.0f);
}

void paintWash(QPainter& painter, const QRectF& box, const QColor& color, double radius, double strength) {
  if (strength <= 0) return;
  QColor c = color;
  c.setAlphaF(static_cast<float>(c.alphaF() * std::min(1.0, strength)));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(c);
  painter.drawRoundedRect(box, radius, radius);
  painter.restore();
}

// ---- wash

TovraWash::TovraWash(QObject* parent, std::chrono::milliseconds duration)
    : QObject(parent), fade_(new QVariantAnimation(this)) {
  fade_->setStartValue(1.0);
  fade_->setEndValue(0.0);
  fade_->setDuration(static_cast<int>(duration.count()));
  fade_->setCurrentTime(fade_->duration());
  connect(fade_, &QVariantAnimation::valueChanged, this, &TovraWash::changed);
}

void TovraWash::setTrigger(const QVariant& trigger) {
  const bool first = !trigger_.has_value();
  const bool differs = !first && *trigger_ != trigger;
  trigger_ = trigger;
  if (!differs || TovraMotion::reduced()) return;
  fade_->stop();
  fade_->setCurrentTime(0);
  TovraMotion::start(fade_);
  emit changed();
}

double TovraWash::strength() const {
  return fade_->state() == QAbstractAnimation::Running ? fade_->currentValue().toDouble() : 0;
}

// ---- pop

TovraPop::TovraPop(QObject* parent, std::chrono::milliseconds duration)
    : QObject(parent), run_(unitAnimation(this, static_cast<int>(duration.count()), 1)) {
  connect(run_, &QVariantAnimation::valueChanged, this, &TovraPop::changed);
}

void TovraPop::setValue(const QVariant& value) {
  if (!value_) {
    value_ = value;
    if (popOnAppear_) pop(0.6);
    return;
  }
  if (*value_ == value) return;
  const QVariant before = *value_;
  value_ = value;
  if (!predicate_ || predicate_(before, value)) pop(0.85);
}

void TovraPop::pop(double start) {
  if (TovraMotion::reduced()) return;
  start_ = start;
  runForward(run_);
}

double TovraPop::scale() const {
  const double t = valueOf(run_);
  return t >= 1 ? 1 : start_ + (1 - start_) * overshoot(t);
}

bool TovraPop::running() const { return run_->state() == QAbstractAnimation::Running; }

// ---- grow-in

TovraGrowIn::TovraGrowIn(QObject* parent, std::chrono::milliseconds delay)
    : QObject(parent), run_(unitAnimation(this, static_cast<int>(300 + delay.count()), 1)), delay_(delay) {
  connect(run_, &QVariantAnimation::valueChanged, this, &TovraGrowIn::changed);
}

void TovraGrowIn::setPlay(bool play) {
  const bool starts = play && (!play_ || !*play_);
  play_ = play;
  if (starts && !TovraMotion::reduced()) runForward(run_);
}

double TovraGrowIn::verticalScale() const {
  return growInScale(valueOf(run_), delay_, std::chrono::milliseconds(run_->duration()));
}

// ---- shake

void TovraShakeController::shake() {
  if (attached_) attached_->shake();
}

TovraShake::TovraShake(TovraShakeController* controller, QObject* parent, double distance,
                       std::chrono::milliseconds duration)
    : QObject(parent), run_(unitAnimation(this, static_cast<int>(duration.count()), 1)), distance_(distance) {
  connect(run_, &QVariantAnimation::valueChanged, this, &TovraShake::changed);
  setController(controller);
}

TovraShake::~TovraShake() { setController(nullptr); }

void TovraShake::setController(TovraShakeController* controller) {
  if (controller_ == controller) return;
  if (controller_ != nullptr && controller_->attached_ == this) controller_->attached_ = nullptr;
  controller_ = controller;
  if (controller_ != nullptr) controller_->attached_ = this;
}

void TovraShake::shake() {
  if (!TovraMotion::reduced()) runForward(run_);
}

double TovraShake::offset() const { return shakeOffset(distance_, valueOf(run_)); }

// ---- done tick

TovraDoneTick::TovraDoneTick(double size, QColor disc, QColor tick, std::optional<double> strokeWidth,
                             QWidget* parent)
    : QWidget(parent),
      run_(unitAnimation(this, 450, 0)),
      size_(size),
      disc_(disc),
      tick_(tick),
      strokeWidth_(strokeWidth) {
  connect(run_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  setFixedSize(sizeHint());
}

QSize TovraDoneTick::sizeHint() const {
  const int side = static_cast<int>(std::ceil(size_));
  return QSize(side, side);
}

double TovraDoneTick::progress() const { return started_ ? valueOf(run_) : 0; }

void TovraDoneTick::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  runForward(run_);  // complete at once under reduced motion
}

TovraDoneTick::Frame TovraDoneTick::frameAt(double t, double side, bool disc, std::optional<double> strokeWidth) {
  Frame frame;
  frame.strokeWidth = std::max(2.0, strokeWidth.value_or(side / 18));
  if (disc) frame.discRadius = side / 2 * overshoot(std::min(1.0, t / (2.0 / 3.0)));
  const double d = std::clamp((t - 5.0 / 9.0) / (4.0 / 9.0), 0.0, 1.0);
  if (d <= 0) return frame;
  const double e = (disc ? 0.28 : 0.12) * side;
  const double w = side - 2 * e;
  const QPointF a(e, e + 0.55 * w), b(e + 0.36 * w, e + 0.88 * w), c(side - e, e + 0.18 * w);
  const double first = QLineF(a, b).length(), second = QLineF(b, c).length();
  double remaining = easeOutCubic(d) * (first + second);
  frame.tick.moveTo(a);
  if (remaining <= first) {
    frame.tick.lineTo(QLineF(a, b).pointAt(remaining / first));
    return frame;
  }
  frame.tick.lineTo(b);
  remaining -= first;
  frame.tick.lineTo(QLineF(b, c).pointAt(std::min(1.0, remaining / second)));
  return frame;
}

void TovraDoneTick::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width(), height());
  const Frame frame = frameAt(progress(), side, disc_.alpha() > 0, strokeWidth_);
  if (frame.discRadius > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc_);
    p.drawEllipse(QPointF(side / 2, side / 2), frame.discRadius, frame.discRadius);
  }
  if (!frame.tick.isEmpty()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tick_, frame.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(frame.tick);
  }
}

// ---- edge fade

TovraEdgeFade::TovraEdgeFade(QWidget* area, QColor color, Qt::Edge edge, double extent)
    : QWidget(area), color_(color), edge_(edge), extent_(extent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  area->installEventFilter(this);
  setGeometry(area->rect());
  raise();
}

void TovraEdgeFade::setFadeVisible(bool visible) { setVisible(visible); }

bool TovraEdgeFade::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    raise();
  }
  return false;
}

QRectF TovraEdgeFade::band() const {
  const QRectF r = rect();
  switch (edge_) {
    case Qt::TopEdge:
      return {r.left(), r.top(), r.width(), extent_};
    case Qt::BottomEdge:
      return {r.left(), r.bottom() - extent_, r.width(), extent_};
    case Qt::LeftEdge:
      return {r.left(), r.top(), extent_, r.height()};
    case Qt::RightEdge:
      return {r.right() - extent_, r.top(), extent_, r.height()};
  }
  return {};
}

void TovraEdgeFade::paintEvent(QPaintEvent*) {
  const QRectF b = band();
  QPointF inner, outer;
  switch (edge_) {
    case Qt::TopEdge:
      inner = b.bottomLeft(), outer = b.topLeft();
      break;
    case Qt::BottomEdge:
      inner = b.topLeft(), outer = b.bottomLeft();
      break;
    case Qt::LeftEdge:
      inner = b.topRight(), outer = b.topLeft();
      break;
    case Qt::RightEdge:
      inner = b.topLeft(), outer = b.topRight();
      break;
  }
  QLinearGradient gradient(inner, outer);
  QColor clear = color_;
  clear.setAlpha(0);
  gradient.setColorAt(0, clear);
  gradient.setColorAt(1, color_);
  QPainter p(this);
  p.fillRect(b, gradient);
}

// ---- landed list

std::vector<LandedEntry> reconcileLanded(const std::vector<LandedEntry>& previous, const QStringList& keys,
                                         bool quiet, const QStringList& pulseKeys, quint64& nextIdentity) {
  std::vector<LandedEntry> next;
  next.reserve(keys.size() + previous.size());
  const auto find = [](const std::vector<LandedEntry>& list, const QString& key) {
    return std::find_if(list.begin(), list.end(), [&](const LandedEntry& e) { return e.key == key; });
  };
  for (const QString& key : keys) {
    const auto known = find(previous, key);
    if (known == previous.end() || (known->leaving && quiet)) {
      next.push_back({key, nextIdentity++, !quiet, !quiet && pulseKeys.contains(key), false});
    } else {
      LandedEntry kept = *known;
      kept.leaving = false;  // a leaving row that comes back is revived in place
      kept.arriving = kept.pulse = false;
      next.push_back(kept);
    }
  }
  if (quiet) return next;
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (keys.contains(previous[i].key)) continue;
    LandedEntry gone = previous[i];
    gone.leaving = true;
    gone.arriving = gone.pulse = false;
    std::size_t at = 0;
    for (std::size_t j = i; j-- > 0;) {
      const auto before = find(next, previous[j].key);
      if (before != next.end()) {
        at = static_cast<std::size_t>(before - next.begin()) + 1;
        break;
      }
    }
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(std::min(at, next.size())), gone);
  }
  return next;
}

}  // namespace tovra::app::ui
