#include "app/ui/motion/landed_list.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <stdexcept>

#include "app/ui/motion.h"

namespace tovra::app::ui {
namespace {

QVariantAnimation* valueAnimation(QObject* owner, std::function<void(double)> onValue) {
  auto* animation = new QVariantAnimation(owner);
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [onValue = std::move(onValue)](const QVariant& v) { onValue(v.toDouble()); });
  return animation;
}

// Animates from `from` to `to`; calls `then` when it ends by itself.
void animate(QVariantAnimation* animation, double from, double to, int ms, QEasingCurve::Type curve,
             std::function<void()> then = {}) {
  animation->stop();
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(ms);
  animation->setEasingCurve(curve);
  if (then) QObject::connect(animation, &QAbstractAnimation::finished, animation, std::move(then), Qt::SingleShotConnection);
  TovraMotion::start(animation);
}

}  // namespace

// ---- row

LandedRow::LandedRow(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(nullptr), opacity_(nullptr) {
  sizeRun_ = valueAnimation(this, [this](double v) {
    size_ = v;
    apply();
  });
  showRun_ = valueAnimation(this, [this](double v) {
    show_ = v;
    apply();
  });
  washRun_ = valueAnimation(this, [this](double) { update(); });
  pulseRun_ = valueAnimation(this, [](double) {});
  setChild(child);
}

void LandedRow::setChild(QWidget* child) {
  if (child == child_) return;
  if (child_ != nullptr) child_->deleteLater();
  child_ = child;
  child_->setParent(this);
  // The effect belongs to the child it fades.
  opacity_ = new QGraphicsOpacityEffect(child_);
  child_->setGraphicsEffect(opacity_);
  child_->show();
  apply();
}

double LandedRow::washValue() const {
  return washRun_->state() == QAbstractAnimation::Running ? washRun_->currentValue().toDouble() : 0;
}

bool LandedRow::pulsing() const { return pulseRun_->state() == QAbstractAnimation::Running; }

QSize LandedRow::sizeHint() const {
  const QSize natural = child_->sizeHint();
  if (size_ >= 1) return natural;
  return {natural.width(), static_cast<int>(std::round(natural.height() * std::clamp(size_, 0.0, 1.0)))};
}

void LandedRow::apply() {
  opacity_->setOpacity(std::clamp(show_, 0.0, 1.0));
  opacity_->setEnabled(show_ < 1);
  setMaximumHeight(size_ >= 1 ? QWIDGETSIZE_MAX : sizeHint().height());
  updateGeometry();
  resizeEvent(nullptr);
}

void LandedRow::resizeEvent(QResizeEvent* event) {
  if (event != nullptr) QWidget::resizeEvent(event);
  const int shift = slide_ && leaving_ ? static_cast<int>(std::round((1 - std::clamp(show_, 0.0, 1.0)) * 24)) : 0;
  // Aligned to the top at its natural height; the row clips the rest.
  const int height = size_ >= 1 ? this->height() : child_->sizeHint().height();
  child_->setGeometry(shift, 0, width(), height);
}

void LandedRow::paintEvent(QPaintEvent*) {
  const double strength = washValue();
  if (strength <= 0) return;
  QPainter p(this);
  QColor c = wash_;
  c.setAlphaF(static_cast<float>(c.alphaF() * 0.9));
  paintWash(p, rect(), c, radius_, strength);
}

void LandedRow::arrive(bool pulse, int washMs) {
  if (TovraMotion::reduced()) return;
  washRun_->stop();
  washRun_->setStartValue(1.0);
  washRun_->setEndValue(0.0);
  washRun_->setDuration(washMs);
  washRun_->setEasingCurve(QEasingCurve::Linear);
  washRun_->start();
  size_ = 0;
  show_ = 0;
  apply();
  animate(sizeRun_, 0, 1, 200, QEasingCurve::OutCubic);
  animate(showRun_, 0, 1, 200, QEasingCurve::OutCubic);
  if (pulse) animate(pulseRun_, 0, 1, 1200, QEasingCurve::Linear);
}

void LandedRow::leave(std::function<void()> onGone) {
  leaving_ = true;
  if (TovraMotion::reduced()) {
    sizeRun_->stop();
    showRun_->stop();
    show_ = size_ = 0;
    apply();
    QTimer::singleShot(0, this, [this, onGone] {
      if (leaving_) onGone();
    });
    return;
  }
  animate(showRun_, show_, 0, 120, QEasingCurve::InCubic, [this, onGone] {
    if (!leaving_) return;
    animate(sizeRun_, size_, 0, 200, QEasingCurve::OutCubic, [this, onGone] {
      if (leaving_) onGone();
    });
  });
}

void LandedRow::revive() {
  leaving_ = false;
  animate(sizeRun_, size_, 1, 200, QEasingCurve::OutCubic);
  animate(showRun_, show_, 1, 120, QEasingCurve::Linear);
}

// ---- list

TovraLandedList::TovraLandedList(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column_->setAlignment(Qt::AlignTop);
}

TovraLandedList::~TovraLandedList() = default;

void TovraLandedList::setRows(const std::vector<Row>& rows, const QVariant& scope, const QStringList& pulseKeys) {
  QStringList keys;
  QHash<QString, QWidget*> widgets;
  for (const Row& row : rows) {
    if (row.key.isEmpty() || row.widget == nullptr) throw std::invalid_argument("a landed list row needs a key");
    keys << row.key;
    widgets.insert(row.key, row.widget);
  }
  const bool first = !scope_.has_value();
  const bool quiet = first || *scope_ != scope || TovraMotion::reduced();
  scope_ = scope;
  const std::vector<LandedEntry> previous = entries_;
  entries_ = reconcileLanded(previous, keys, quiet, pulseKeys, nextIdentity_);

  // Rows whose entry is gone (quiet removal, or replaced by a fresh entry).
  QSet<quint64> live;
  for (const LandedEntry& e : entries_) live.insert(e.identity);
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (!live.contains(it.key())) {
      it.value()->deleteLater();
      it = rows_.erase(it);
    } else {
      ++it;
    }
  }
  const QColor wash = washColor_.value_or(washColor(this));
  for (LandedEntry& e : entries_) {
    LandedRow* row = rows_.value(e.identity, nullptr);
    const auto before = std::find_if(previous.begin(), previous.end(),
                                     [&](const LandedEntry& p) { return p.identity == e.identity; });
    if (row == nullptr) {
      row = new LandedRow(widgets.value(e.key), this);
      rows_.insert(e.identity, row);
    } else if (widgets.contains(e.key)) {
      row->setChild(widgets.value(e.key));
    }
    row->wash_ = wash;
    row->radius_ = radius_;
    row->slide_ = exit_ == TovraLandedExit::slideRight;
    if (e.arriving) row->arrive(e.pulse, washMs_);
    if (e.leaving && (before == previous.end() || !before->leaving)) {
      const quint64 identity = e.identity;
      row->leave([this, identity] { gone(identity); });
    }
    if (!e.leaving && before != previous.end() && before->leaving) row->revive();
    // The arrival and the pulse act once.
    e.arriving = e.pulse = false;
  }
  relayout();
}

void TovraLandedList::gone(quint64 identity) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const LandedEntry& e) { return e.identity == identity; });
  if (it == entries_.end() || !it->leaving) return;
  entries_.erase(it);
  if (LandedRow* row = rows_.take(identity)) row->deleteLater();
  relayout();
}

void TovraLandedList::relayout() {
  while (column_->count() > 0) column_->takeAt(0);
  for (const LandedEntry& e : entries_) {
    if (LandedRow* row = rows_.value(e.identity, nullptr)) column_->addWidget(row);
  }
}

}  // namespace tovra::app::ui
