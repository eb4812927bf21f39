#include "app/ui/gap_below.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace tovra::app::ui {

double gapBelowHeight(double childHeight, double gap) { return childHeight > 0 ? childHeight + gap : 0; }

std::optional<double> gapBelowChildMax(std::optional<double> maxHeight, double gap) {
  if (!maxHeight) return std::nullopt;
  return std::max(0.0, *maxHeight - gap);
}

bool GapBelowLayout::setGap(double gap) {
  if (gap == gap_) return false;
  gap_ = gap;
  ++layoutRequests_;
  return true;
}

TovraGapBelow::TovraGapBelow(double gap, QWidget* child, QWidget* parent)
    : QWidget(parent), layout_(gap), child_(child) {
  if (child_ != nullptr) {
    child_->setParent(this);
    // Showing or hiding the child brings or takes the gap.
    child_->installEventFilter(this);
  }
  place();
}

void TovraGapBelow::updateGap(double gap) {
  if (!layout_.setGap(gap)) return;
  updateGeometry();
  place();
}

QSize TovraGapBelow::withGap(QSize child) const {
  // A child without a height hint (-1) still asks for its gap.
  if (child.height() == 0) return {child.width(), 0};
  return {child.width(), child.height() + static_cast<int>(std::lround(layout_.gap()))};
}

QSize TovraGapBelow::sizeHint() const {
  if (child_ == nullptr || child_->isHidden()) return {0, 0};
  return withGap(child_->sizeHint());
}

QSize TovraGapBelow::minimumSizeHint() const {
  if (child_ == nullptr || child_->isHidden()) return {0, 0};
  return withGap(child_->minimumSizeHint().expandedTo(child_->minimumSize()));
}

void TovraGapBelow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

bool TovraGapBelow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == child_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
    updateGeometry();
  return QWidget::eventFilter(watched, event);
}

void TovraGapBelow::place() {
  if (child_ == nullptr) return;
  const double childMax = *gapBelowChildMax(height(), layout_.gap());
  child_->setGeometry(0, 0, width(), static_cast<int>(std::lround(childMax)));
}

}  // namespace tovra::app::ui
