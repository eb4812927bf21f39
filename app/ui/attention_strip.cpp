#include "app/ui/attention_strip.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {

double attentionPillNeed(double labelWidth, double countWidth) { return labelWidth + countWidth + 61; }

double attentionWideNeed(const std::vector<double>& pillNeeds) {
  const double sum = std::accumulate(pillNeeds.begin(), pillNeeds.end(), 0.0);
  return 212 + sum + 8.0 * (pillNeeds.empty() ? 0 : static_cast<double>(pillNeeds.size() - 1));
}

TovraAttentionLayout attentionLayoutFor(double width, double wideNeed) {
  if (width < 720) return TovraAttentionLayout::narrow;
  if (std::isnan(width) || width >= wideNeed) return TovraAttentionLayout::wide;
  return TovraAttentionLayout::wrapped;
}

int attentionColumns(double width, double largestPillNeed) {
  if (largestPillNeed <= (width - 24 - 16) / 3) return 3;
  if (largestPillNeed <= (width - 24 - 8) / 2) return 2;
  return 1;
}

std::vector<int> attentionRowSizes(int items, int columns) {
  std::vector<int> rows;
  for (int left = items; left > 0; left -= columns) rows.push_back(std::min(left, columns));
  return rows;
}

namespace {

QFont stripPxFont(const QWidget* w, double designPx, int weight, bool figures = false) {
  QFont f = tovraType(w).px(designPx).font;
  if (figures) {
    const double px = tovraType(w).px(designPx).px();
    f = tovraType(w).figures().font;
    f.setPixelSize(static_cast<int>(std::lround(px)));
  }
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

QColor countColor(const TovraCompactTokens& t, const TovraAttentionItem& item) {
  if (item.count == 0) return t.inkFaint;
  return item.urgent ? t.danger : t.ink;
}

double pillNeedOf(const QWidget* w, const TovraAttentionItem& item) {
  return attentionPillNeed(QFontMetricsF(stripPxFont(w, 13, 500)).horizontalAdvance(item.label),
                           QFontMetricsF(stripPxFont(w, 14.5, 600, true)).horizontalAdvance(QString::number(item.count)));
}

// A well (wide and wrapped layouts) or a chip (narrow layout).
class CountView : public QAbstractButton {
 public:
  CountView(QWidget* parent, TovraAttentionItem item, bool chip) : QAbstractButton(parent), item_(std::move(item)), chip_(chip) {
    setObjectName(QStringLiteral("tovra.attention.") + item_.label);
    setAccessibleName(item_.label + QStringLiteral(", ") + QString::number(item_.count));
    if (item_.onTap) {
      setCursor(Qt::PointingHandCursor);
      connect(this, &QAbstractButton::clicked, this, [this] { item_.onTap(); });
    } else {
      setFocusPolicy(Qt::NoFocus);
      setAccessibleDescription(QStringLiteral("not a button"));
    }
    setFixedHeight(44);
    if (chip_) setFixedWidth(static_cast<int>(std::ceil(contentWidth())) + 28);
  }
  QSize sizeHint() const override { return {static_cast<int>(contentWidth()) + 28, 44}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TovraCompactTokens& t = compactTokens(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = chip_ ? QRectF(0, 2, width(), 40) : QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(chip_ ? t.surface : t.sunken);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QString count = QString::number(item_.count);
    const QFont cf = stripPxFont(this, 14.5, 600, true);
    const double countW = QFontMetricsF(cf).horizontalAdvance(count);
    double x = chip_ ? 14 : 16;
    const double right = chip_ ? width() - 14 : width() - 10 - 15 - 8;
    const double labelW = chip_ ? QFontMetricsF(stripPxFont(this, 13, 500)).horizontalAdvance(item_.label)
                                : right - countW - 8 - x;
    p.setFont(stripPxFont(this, 13, 500));
    p.setPen(chip_ || item_.count > 0 ? t.ink : t.inkFaint);
    p.drawText(QRectF(x, 0, labelW, height()), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(item_.label, Qt::ElideRight, static_cast<int>(labelW)));
    x += labelW + 8;
    p.setFont(cf);
    p.setPen(countColor(t, item_));
    p.drawText(QRectF(x, 0, countW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, count);
    if (!chip_) {
      p.setPen(t.inkFaint);
      p.setFont(stripPxFont(this, 15, 400));
      p.drawText(QRectF(width() - 10 - 15, 0, 15, height()), Qt::AlignCenter, QStringLiteral("\u203A"));
    }
  }

 private:
  double contentWidth() const {
    return QFontMetricsF(stripPxFont(this, 13, 500)).horizontalAdvance(item_.label) + 8 +
           QFontMetricsF(stripPxFont(this, 14.5, 600, true)).horizontalAdvance(QString::number(item_.count));
  }
  TovraAttentionItem item_;
  bool chip_;
};

// The rounded surface card behind the wide and wrapped layouts.
class Card : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(compactTokens(this).surface);
    p.drawRoundedRect(QRectF(rect()), 24, 24);
  }
};

class Line : public QWidget {
 public:
  Line(QWidget* parent, QString text, QFont font, QColor color, int lines, Qt::Alignment align)
      : QWidget(parent), text_(std::move(text)), color_(std::move(color)), lines_(lines), align_(align) {
    setFont(font);
    setFixedHeight(QFontMetrics(font).lineSpacing() * lines);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(color_);
    if (lines_ == 1) {
      p.drawText(rect(), align_ | Qt::AlignVCenter, p.fontMetrics().elidedText(text_, Qt::ElideRight, width()));
    } else {
      p.drawText(rect(), align_ | Qt::TextWordWrap, text_);
    }
  }

 private:
  QString text_;
  QColor color_;
  int lines_;
  Qt::Alignment align_;
};

}  // namespace

TovraAttentionStrip::TovraAttentionStrip(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
}

void TovraAttentionStrip::setModel(std::vector<TovraAttentionItem> items, QString title, QString subtitle) {
  items_ = std::move(items);
  title_ = std::move(title);
  subtitle_ = std::move(subtitle);
  built_ = false;
  rebuild();
}

void TovraAttentionStrip::resizeEvent(QResizeEvent*) { rebuild(); }

void TovraAttentionStrip::rebuild() {
  const double w = width();
  std::vector<double> needs;
  for (const TovraAttentionItem& item : items_) needs.push_back(pillNeedOf(this, item));
  const TovraAttentionLayout chosen = attentionLayoutFor(w, attentionWideNeed(needs));
  const double largest = needs.empty() ? 0 : *std::max_element(needs.begin(), needs.end());
  const int columns = chosen == TovraAttentionLayout::wrapped ? attentionColumns(w, largest) : 0;
  if (built_ && chosen == shown_ && columns == columns_) return;
  built_ = true;
  shown_ = chosen;
  columns_ = columns;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  const TovraCompactTokens& t = compactTokens(this);
  if (chosen == TovraAttentionLayout::narrow) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("tovra.attention.narrow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(44);
    auto* row = new QWidget(scroll);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (const TovraAttentionItem& item : items_) h->addWidget(new CountView(row, item, true));
    h->addStretch(1);
    scroll->setWidget(row);
    scroll->setWidgetResizable(true);
    row->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    body_ = scroll;
  } else if (chosen == TovraAttentionLayout::wide) {
    auto* card = new Card(this);
    card->setObjectName(QStringLiteral("tovra.attention.wide"));
    card->setMinimumHeight(60);
    auto* h = new QHBoxLayout(card);
    h->setContentsMargins(20, 8, 8, 8);
    h->setSpacing(8);
    auto* heading = new QWidget(card);
    heading->setFixedWidth(176);
    auto* v = new QVBoxLayout(heading);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new Line(heading, title_, stripPxFont(this, 14.5, 600), t.ink, 1, Qt::AlignLeft));
    v->addWidget(new Line(heading, subtitle_, stripPxFont(this, 11.5, 400), t.inkFaint, 2, Qt::AlignLeft));
    h->addWidget(heading);
    for (const TovraAttentionItem& item : items_) h->addWidget(new CountView(card, item, false), 1);
    if (items_.empty()) h->addStretch(1);
    body_ = card;
  } else {
    auto* card = new Card(this);
    card->setObjectName(QStringLiteral("tovra.attention.wrapped"));
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(12, 14, 12, 12);
    v->setSpacing(8);
    auto* head = new QHBoxLayout();
    head->setContentsMargins(8, 0, 0, 0);
    head->setSpacing(12);
    auto* title = new Line(card, title_, stripPxFont(this, 14.5, 600), t.ink, 1, Qt::AlignLeft);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setMinimumWidth(QFontMetrics(stripPxFont(this, 14.5, 600)).horizontalAdvance(title_) + 1);
    head->addWidget(title);
    head->addWidget(new Line(card, subtitle_, stripPxFont(this, 11.5, 400), t.inkFaint, 1, Qt::AlignRight), 1,
                    Qt::AlignBottom);
    v->addLayout(head);
    v->addSpacing(2);  // 10 px below the heading in all
    std::size_t next = 0;
    for (int size : attentionRowSizes(static_cast<int>(items_.size()), columns)) {
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      for (int i = 0; i < size; ++i) row->addWidget(new CountView(card, items_[next++], false), 1);
      v->addLayout(row);
    }
    body_ = card;
  }
  layout()->addWidget(body_);
  body_->show();
}

}  // namespace tovra::app::ui
