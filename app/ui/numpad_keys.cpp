#include "app/ui/numpad_keys.h"

#include <QGridLayout>
#include <QPushButton>
#include <cmath>

namespace tovra::app::ui {

const std::array<std::array<QString, 3>, 3>& numpadDigitRows() {
  static const std::array<std::array<QString, 3>, 3> rows{{
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
      {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
      {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
  }};
  return rows;
}

NumpadDigitKeys::NumpadDigitKeys(DigitHandler onDigit, QWidget* parent) : QWidget(parent), onDigit_(std::move(onDigit)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  for (const auto& row : numpadDigitRows()) {
    int c = 0;
    for (const QString& digit : row) {
      auto* key = new QPushButton(digit, this);
      key->setObjectName(QStringLiteral("numpad.digit.") + digit);
      key->setFocusPolicy(Qt::NoFocus);
      connect(key, &QPushButton::clicked, this, [this, digit] {
        if (onDigit_) onDigit_(digit);
      });
      grid->addWidget(key, r, c++);
    }
    ++r;
  }
}

bool GapBelowLayout::setGap(double gap) {
  if (gap == gap_) return false;
  gap_ = gap;
  ++layoutRequests_;
  return true;
}

TovraGapBelow::TovraGapBelow(double gap, QWidget* child, QWidget* parent)
    : QWidget(parent), layout_(gap), child_(child) {
  if (child_ != nullptr) child_->setParent(this);
  place();
}

void TovraGapBelow::updateGap(double gap) {
  if (!layout_.setGap(gap)) return;
  updateGeometry();
  place();
}

QSize TovraGapBelow::sizeHint() const {
  const QSize inner = child_ != nullptr ? child_->sizeHint() : QSize(0, 0);
  return {inner.width(), inner.height() + static_cast<int>(std::lround(layout_.gap()))};
}

void TovraGapBelow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void TovraGapBelow::place() {
  if (child_ == nullptr) return;
  const int gap = static_cast<int>(std::lround(layout_.gap()));
  child_->setGeometry(0, 0, width(), std::max(0, height() - gap));
}

}  // namespace tovra::app::ui
