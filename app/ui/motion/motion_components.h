#pragma once
// The kit's small motion library: changes made visible without a page
// change. Each component asks TovraMotion when it starts an animation and,
// under reduced motion, jumps to its end state instead.
//
// The kit paints its own components, so most of these are drivers: a QObject
// that owns the animation, emits changed() on every frame and answers the
// value the owner paints with (a scale, an offset, a wash strength). The
// done tick and the edge fade are widgets of their own. GUI thread only.
#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace tovra::app::ui {

// The overshoot curve: a cubic Bézier through (0.3, 1.3) and (0.5, 1.0)
// that passes 1 before it settles at 1.
double overshoot(double t);
// Three full swings whose amplitude falls linearly to 0; 0 at rest.
double shakeOffset(double distance, double t);
// The vertical scale of a grow-in at t (0..1) of a run whose first `delay`
// of `total` keeps the child flat; never below 0.001, 1 at rest.
double growInScale(double t, std::chrono::microseconds delay, std::chrono::microseconds total);
// The delay of the index-th item of a staggered group: 30 ms × min(index, 4).
std::chrono::milliseconds staggeredDelay(int index);
// The wash colour: `sunken` blended 5 % toward `ink`, opaque.
QColor washColor(const QObject* context);
// Fills `box` (rounded by `radius`) with the colour at `strength` × its alpha;
// nothing at 0.
void paintWash(QPainter& painter, const QRectF& box, const QColor& color, double radius, double strength);

// A tinted layer that flashes behind content when its trigger changes: 1 at
// the change, fading linearly to 0 over the duration. The first trigger
// shows nothing.
class TovraWash : public QObject {
  Q_OBJECT
 public:
  explicit TovraWash(QObject* parent = nullptr, std::chrono::milliseconds duration = std::chrono::milliseconds(600));
  // Compared by equality with the previous trigger.
  void setTrigger(const QVariant& trigger);
  double strength() const;
 signals:
  void changed();

 private:
  QVariantAnimation* fade_;
  std::optional<QVariant> trigger_;
};

// Scales content about an alignment when its value changes:
// s + (1 − s) × overshoot(t), from 0.85 on a change (0.6 on first placement
// when pop-on-appear is set); exactly 1 at rest.
class TovraPop : public QObject {
  Q_OBJECT
 public:
  using Predicate = std::function<bool(const QVariant& before, const QVariant& after)>;
  explicit TovraPop(QObject* parent = nullptr, std::chrono::milliseconds duration = std::chrono::milliseconds(200));
  void setPopOnAppear(bool on) { popOnAppear_ = on; }
  // Whether a change pops; none: every change does.
  void setPredicate(Predicate predicate) { predicate_ = std::move(predicate); }
  // The first call is the first placement.
  void setValue(const QVariant& value);
  double scale() const;
  bool running() const;
 signals:
  void changed();

 private:
  void pop(double start);
  QVariantAnimation* run_;
  double start_ = 1;
  bool popOnAppear_ = false;
  Predicate predicate_;
  std::optional<QVariant> value_;
};

// Raises content from its base line: the vertical scale runs over 300 ms
// plus the delay when first placed playing, and when play turns on.
class TovraGrowIn : public QObject {
  Q_OBJECT
 public:
  explicit TovraGrowIn(QObject* parent = nullptr, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // The first call is the first placement.
  void setPlay(bool play);
  double verticalScale() const;
 signals:
  void changed();

 private:
  QVariantAnimation* run_;
  std::chrono::milliseconds delay_;
  std::optional<bool> play_;
};

class TovraShake;
// Holds at most one attached shake; shake() does nothing without one.
class TovraShakeController {
 public:
  void shake();
  TovraShake* attached() const { return attached_; }

 private:
  friend class TovraShake;
  QPointer<TovraShake> attached_;
};

// Rejects an input by swinging it sideways: distance × (1 − t) × sin(6πt).
class TovraShake : public QObject {
  Q_OBJECT
 public:
  TovraShake(TovraShakeController* controller, QObject* parent = nullptr, double distance = 8,
             std::chrono::milliseconds duration = std::chrono::milliseconds(300));
  ~TovraShake() override;
  // Detaches from the old controller (only if still attached to it).
  void setController(TovraShakeController* controller);
  void shake();
  double offset() const;
 signals:
  void changed();

 private:
  QVariantAnimation* run_;
  TovraShakeController* controller_ = nullptr;
  double distance_;
};

// A check mark drawn once (450 ms): the disc grows with an overshoot during
// the first two thirds, the tick strokes from five ninths to the end. Under
// reduced motion it is complete on its first frame.
class TovraDoneTick : public QWidget {
  Q_OBJECT
 public:
  TovraDoneTick(double size, QColor disc, QColor tick, std::optional<double> strokeWidth = std::nullopt,
                QWidget* parent = nullptr);
  double progress() const;
  QSize sizeHint() const override;

  struct Frame {
    double discRadius = 0;  // 0: no disc
    QPainterPath tick;      // the part of the tick drawn so far
    double strokeWidth = 2;
  };
  // What is drawn at t in a side × side box.
  static Frame frameAt(double t, double side, bool disc, std::optional<double> strokeWidth);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* run_;
  double size_;
  QColor disc_, tick_;
  std::optional<double> strokeWidth_;
  bool started_ = false;
};

// Shades one edge of a scrolling area: a band of `extent` along that edge,
// from the colour at alpha 0 on the inner side to the full colour at the edge.
// Lays itself over its parent and lets the pointer through.
class TovraEdgeFade : public QWidget {
  Q_OBJECT
 public:
  TovraEdgeFade(QWidget* area, QColor color, Qt::Edge edge, double extent);
  void setFadeVisible(bool visible);
  QRectF band() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  Qt::Edge edge_;
  double extent_;
};

// The rows of a landed list in display order: rows that arrive, rows that
// leave (kept in place while they animate out) and rows that stay.
struct LandedEntry {
  QString key;    // the item's key
  quint64 identity = 0;  // fresh for each new entry, so a row keeps its state while it moves
  bool arriving = false, pulse = false, leaving = false;
  friend bool operator==(const LandedEntry&, const LandedEntry&) = default;
};

// One rebuild of the list: `keys` are the new children's keys in order.
// A quiet update (the scope changed, or motion is reduced) animates nothing
// and drops removed rows at once; otherwise removed rows become leaving and
// stay just after the row that preceded them. A leaving row that comes back
// is revived in place. `nextIdentity` hands out fresh identities.
std::vector<LandedEntry> reconcileLanded(const std::vector<LandedEntry>& previous, const QStringList& keys,
                                         bool quiet, const QStringList& pulseKeys, quint64& nextIdentity);

}  // namespace tovra::app::ui
