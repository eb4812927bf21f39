#pragma once
// A list whose rows land: a row that arrives washes, grows to its height and
// fades in (and may pulse once); a row that leaves stays where it was while
// it fades out (120 ms) and then collapses (200 ms). Till ticket lines and
// kitchen tickets use it.
//
// The owner hands over the rows (key and widget) on every change; rows are
// matched by key (see reconcileLanded), so a row keeps its widget and state
// while it moves. A change of the scope value (the till passes the open
// ticket) and reduced motion make quiet updates: rows are replaced without
// any animation. A row without a key is a programming error and throws.
// The list owns the row widgets it is given. GUI thread only.
#include <QColor>
#include <QHash>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/motion/motion_components.h"

class QGraphicsOpacityEffect;
class QVBoxLayout;
class QVariantAnimation;

namespace tovra::app::ui {

class LandedRow;

enum class TovraLandedExit { fade, slideRight };

class TovraLandedList : public QWidget {
  Q_OBJECT
 public:
  struct Row {
    QString key;
    QWidget* widget = nullptr;
  };
  explicit TovraLandedList(QWidget* parent = nullptr);
  ~TovraLandedList() override;

  void setExit(TovraLandedExit exit) { exit_ = exit; }
  // None: the tokens' wash colour.
  void setWashColor(std::optional<QColor> color) { washColor_ = color; }
  void setWashDuration(int ms) { washMs_ = ms; }
  void setRadius(double radius) { radius_ = radius; }

  // One rebuild by the owner.
  void setRows(const std::vector<Row>& rows, const QVariant& scope = {}, const QStringList& pulseKeys = {});

  const std::vector<LandedEntry>& entries() const { return entries_; }
  // The row widget of an entry's identity; null once it is gone.
  LandedRow* rowOf(quint64 identity) const { return rows_.value(identity, nullptr); }

 private:
  void gone(quint64 identity);
  void relayout();
  QVBoxLayout* column_;
  std::vector<LandedEntry> entries_;
  QHash<quint64, LandedRow*> rows_;
  quint64 nextIdentity_ = 1;
  std::optional<QVariant> scope_;
  TovraLandedExit exit_ = TovraLandedExit::fade;
  std::optional<QColor> washColor_;
  int washMs_ = 480;
  double radius_ = 0;
};

// One row of the list: clips its child to a share of its height, fades and
// shifts it, and paints the arrival wash over it.
class LandedRow : public QWidget {
  Q_OBJECT
 public:
  LandedRow(QWidget* child, QWidget* parent);
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  double sizeValue() const { return size_; }
  double showValue() const { return show_; }
  double washValue() const;
  bool pulsing() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TovraLandedList;
  void arrive(bool pulse, int washMs);
  void leave(std::function<void()> onGone);
  void revive();
  void apply();
  QWidget* child_;
  QGraphicsOpacityEffect* opacity_;
  QVariantAnimation *sizeRun_, *showRun_, *washRun_, *pulseRun_;
  double size_ = 1, show_ = 1;
  bool leaving_ = false, slide_ = false;
  QColor wash_;
  double radius_ = 0;
};

}  // namespace tovra::app::ui
