#include "app/ui/link_flow.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {

LinkFlowArrangement arrangeLinkFlow(const std::vector<QSizeF>& sizes, double maxWidth) {
  LinkFlowArrangement out;
  out.offsets.assign(sizes.size(), QPointF());
  out.placed.assign(sizes.size(), false);
  std::vector<std::vector<std::size_t>> lines;
  double running = 0;
  for (std::size_t link = 0; link < sizes.size(); link += 2) {
    if (link == 0) {
      lines.push_back({0});
      running = sizes[0].width();
      continue;
    }
    const double sum = running + sizes[link - 1].width() + sizes[link].width();
    if (!(sum <= maxWidth)) {  // also when the sum is not a number
      lines.push_back({link});
      running = sizes[link].width();
    } else {
      lines.back().push_back(link - 1);
      lines.back().push_back(link);
      running = sum;
    }
  }
  std::vector<QSizeF> measures;
  double flowWidth = 0;
  double flowHeight = 0;
  for (const auto& line : lines) {
    QSizeF measure(0, 0);
    for (std::size_t i : line) {
      measure.rwidth() += sizes[i].width();
      measure.setHeight(std::max(measure.height(), sizes[i].height()));
    }
    measures.push_back(measure);
    flowWidth = std::max(flowWidth, measure.width());
    flowHeight += measure.height();
  }
  flowWidth = std::min(flowWidth, maxWidth);
  double top = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    double x = (flowWidth - measures[l].width()) / 2;
    for (std::size_t i : lines[l]) {
      out.offsets[i] = QPointF(x, top + (measures[l].height() - sizes[i].height()) / 2);
      out.placed[i] = true;
      x += sizes[i].width();
    }
    top += measures[l].height();
  }
  out.size = QSizeF(flowWidth, flowHeight);
  return out;
}

TovraLinkFlow::TovraLinkFlow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

TovraLinkFlow::~TovraLinkFlow() { qDeleteAll(items_); }

void TovraLinkFlow::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* TovraLinkFlow::itemAt(int index) const { return items_.value(index); }

QLayoutItem* TovraLinkFlow::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

std::vector<QSizeF> TovraLinkFlow::hints() const {
  std::vector<QSizeF> sizes;
  for (QLayoutItem* item : items_) sizes.emplace_back(item->sizeHint());
  return sizes;
}

QSize TovraLinkFlow::sizeHint() const {
  double width = 0;
  double height = 0;
  for (const QSizeF& size : hints()) {
    width += size.width();
    height = std::max(height, size.height());
  }
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize TovraLinkFlow::minimumSize() const {
  // The widest link; separators can always be dropped.
  double width = 0;
  const std::vector<QSizeF> sizes = hints();
  for (std::size_t i = 0; i < sizes.size(); i += 2) width = std::max(width, sizes[i].width());
  return {static_cast<int>(std::ceil(width)), heightForWidth(static_cast<int>(std::ceil(width)))};
}

int TovraLinkFlow::heightForWidth(int width) const {
  return static_cast<int>(std::ceil(arrangeLinkFlow(hints(), width).size.height()));
}

void TovraLinkFlow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const std::vector<QSizeF> sizes = hints();
  const LinkFlowArrangement arranged = arrangeLinkFlow(sizes, rect.width());
  // The flow is centred in the rectangle it is given.
  const double left = rect.left() + (rect.width() - arranged.size.width()) / 2;
  for (int i = 0; i < items_.size(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!arranged.placed[at]) {
      items_[i]->setGeometry(QRect());  // no size: neither painted nor hit
      continue;
    }
    const QPointF origin(left + arranged.offsets[at].x(), rect.top() + arranged.offsets[at].y());
    items_[i]->setGeometry(QRectF(origin, sizes[at]).toRect());
  }
  placed_ = arranged.placed;
}

bool TovraLinkFlow::isPlaced(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < placed_.size() &&
         placed_[static_cast<std::size_t>(index)];
}

TovraLinkFlow* tovraCalmLinkRow(QWidget* parent, const QList<QWidget*>& links) {
  auto* flow = new TovraLinkFlow(parent);
  for (int i = 0; i < links.size(); ++i) {
    if (i > 0) {
      auto* dot = new QLabel(QStringLiteral("\u00B7"), parent);
      dot->setFont(tovraType(parent).px(15).font);
      QPalette palette = dot->palette();
      palette.setColor(QPalette::WindowText, compactTokens(parent).inkFaint);
      dot->setPalette(palette);
      dot->setContentsMargins(1, 0, 1, 0);
      flow->addWidget(dot);
    }
    flow->addWidget(links[i]);
  }
  return flow;
}

}  // namespace tovra::app::ui
