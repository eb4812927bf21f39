#include "app/ui/status_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/chrome_bar.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

TovraStatusBar::TovraStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.statusBar"));
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setSpacing(4);
}

void TovraStatusBar::setModel(TovraStatusBarModel model) {
  model_ = std::move(model);
  for (QWidget* w : items_) {
    w->hide();
    w->deleteLater();
  }
  items_.clear();
  while (row_->count() > 0) delete row_->takeAt(0);
  row_->setContentsMargins(model_.horizontalPadding, 0, model_.horizontalPadding, 0);
  auto add = [this](const TovraStatusItem& item) {
    auto* b = new TovraPillButton(this);
    b->setObjectName(item.key.isEmpty() ? QStringLiteral("status.item") : item.key);
    b->setLook(TovraPillButton::Look::quiet);
    b->setText(item.label);
    if (item.icon == QLatin1String("lock")) b->setIconGlyph(item.icon);
    b->setTextColor(item.color);
    b->setToolTip(item.tooltip.isEmpty() ? item.info : item.tooltip);
    b->setFixedHeight(kHeight - 4);
    b->setEnabled(true);
    if (!item.onTap) b->setCursor(Qt::ArrowCursor);
    const auto handler = item.onTap;
    connect(b, &QAbstractButton::clicked, this, [handler] {
      if (handler) handler();
    });
    row_->addWidget(b);
    items_.push_back(b);
  };
  for (const auto& item : model_.leading) add(item);
  row_->addStretch(1);
  if (model_.middle) add(*model_.middle);
  row_->addStretch(1);
  for (const auto& item : model_.trailing) add(item);
  update();
}

void TovraStatusBar::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(rect(), t.canvas);
  p.setPen(t.hairline);
  p.drawLine(0, 0, width(), 0);
}

}  // namespace tovra::app::ui
