#pragma once
// The motion rules: every duration is zero while the platform asks to
// disable animations or to reduce motion, and every animated component asks
// TovraMotion when it starts an animation, jumping to its end state (a cut)
// when motion is reduced.
//
// The platform's wish comes through TovraMotionSettings, replaceable for the
// whole process: the start-up installs the desktop's, tests install their
// own. GUI thread only.
#include <QAbstractAnimation>
#include <chrono>
#include <memory>

namespace tovra::app::ui {

class TovraMotionSettings {
 public:
  virtual ~TovraMotionSettings() = default;
  // True when the platform asks to disable animations or to reduce motion;
  // a setting the platform does not have counts as false.
  virtual bool reduceMotion() const = 0;
};

// Settings with a fixed answer: for tests, and for a start-up that decides
// once.
class TovraFixedMotion : public TovraMotionSettings {
 public:
  explicit TovraFixedMotion(bool reduce) : reduce_(reduce) {}
  bool reduceMotion() const override { return reduce_; }

 private:
  bool reduce_;
};

// The ease-out cubic curve at progress t, clamped to 0..1.
double easeOutCubic(double t);

class TovraMotion {
 public:
  // Replaces the settings in force; null: none (motion is never reduced).
  static void setSettings(std::shared_ptr<const TovraMotionSettings> settings);
  static bool reduced();
  // Zero when reduced, else the duration.
  static std::chrono::milliseconds of(std::chrono::milliseconds duration);

  // Starts the animation, or, under reduced motion, runs it at once to its
  // end: the animated values take their end values and finished() is
  // emitted before this returns. An endless animation has no end: it is
  // stopped where it starts. The policy is QAbstractAnimation's.
  static void start(QAbstractAnimation* animation,
                    QAbstractAnimation::DeletionPolicy policy = QAbstractAnimation::KeepWhenStopped);
};

// The entrance and exit of modals: a centred card scales up from 0.96 and
// fades in; a bottom sheet slides up by its own height. The route's
// animation value t runs 0 -> 1 on the way in and 1 -> 0 on the way out
// (`forward` false), each way with its own curve.
struct TovraModalMotion {
  // 300 ms on a phone, 200 ms otherwise; zero when motion is reduced.
  static std::chrono::milliseconds duration(bool phone = false);

  struct Card {
    double scale = 1;
    double opacity = 1;
    friend bool operator==(const Card&, const Card&) = default;
  };
  // The card at t; at rest (scale 1, opacity 1) when motion is reduced.
  static Card card(double t, bool forward);
  // How far below its place the sheet stands, in its own heights (1: fully
  // below, 0: in place); 0 when motion is reduced.
  static double sheetOffset(double t, bool forward);
};

}  // namespace tovra::app::ui
