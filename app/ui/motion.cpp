#include "app/ui/motion.h"

#include <QEasingCurve>
#include <QPointer>
#include <algorithm>

namespace tovra::app::ui {
namespace {

std::shared_ptr<const TovraMotionSettings>& settingsInForce() {
  static std::shared_ptr<const TovraMotionSettings> settings;
  return settings;
}

// The curve over a part [begin, end] of the animation: 0 before, 1 after.
double interval(double t, double begin, double end, QEasingCurve::Type curve) {
  const double local = std::clamp((t - begin) / (end - begin), 0.0, 1.0);
  return QEasingCurve(curve).valueForProgress(local);
}

}  // namespace

void TovraMotion::setSettings(std::shared_ptr<const TovraMotionSettings> settings) {
  settingsInForce() = std::move(settings);
}

bool TovraMotion::reduced() {
  const auto& settings = settingsInForce();
  return settings && settings->reduceMotion();
}

std::chrono::milliseconds TovraMotion::of(std::chrono::milliseconds duration) {
  return reduced() ? std::chrono::milliseconds(0) : duration;
}

void TovraMotion::start(QAbstractAnimation* animation, QAbstractAnimation::DeletionPolicy policy) {
  if (animation == nullptr) return;
  if (!reduced()) {
    animation->start(policy);
    return;
  }
  // Started, then moved to its last moment: the animation sets its end
  // values, stops and says it finished (and is deleted if the policy says so).
  const QPointer<QAbstractAnimation> alive(animation);
  animation->start(policy);
  if (!alive || animation->state() != QAbstractAnimation::Running) return;
  const int total = animation->totalDuration();
  if (total < 0) {
    // An endless animation has no end state: it stays still where it starts.
    animation->stop();
    return;
  }
  animation->setCurrentTime(animation->direction() == QAbstractAnimation::Forward ? total : 0);
}

std::chrono::milliseconds TovraModalMotion::duration(bool phone) {
  return TovraMotion::of(std::chrono::milliseconds(phone ? 300 : 200));
}

TovraModalMotion::Card TovraModalMotion::card(double t, bool forward) {
  if (TovraMotion::reduced()) return {};
  const double grow =
      forward ? interval(t, 0, 1, QEasingCurve::OutCubic) : interval(t, 0.25, 1, QEasingCurve::InCubic);
  const double fade =
      forward ? interval(t, 0, 0.6, QEasingCurve::OutCubic) : interval(t, 0.25, 1, QEasingCurve::InCubic);
  return {0.96 + 0.04 * grow, fade};
}

double TovraModalMotion::sheetOffset(double t, bool forward) {
  if (TovraMotion::reduced()) return 0;
  const double rise =
      forward ? interval(t, 0, 1, QEasingCurve::OutCubic) : interval(t, 0.5, 1, QEasingCurve::InCubic);
  return 1 - rise;
}

double easeOutCubic(double t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0)); }

}  // namespace tovra::app::ui
