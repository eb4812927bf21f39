#include "app/ui/status_bar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>

#include "app/ui/chrome_bar.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

QString wholeWordsThatFit(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  if (metrics.horizontalAdvance(text) <= width) return text;
  static const QRegularExpression dangling(QStringLiteral("[\\s.,;:\u00B7\u2014\u2013-]+$"));
  const QStringList words = text.split(QLatin1Char(' '));
  for (qsizetype n = words.size() - 1; n >= 1; --n) {
    QString candidate = words.mid(0, n).join(QLatin1Char(' '));
    candidate.remove(dangling);
    if (candidate.isEmpty()) continue;
    candidate += QChar(0x2026);
    if (metrics.horizontalAdvance(candidate) <= width) return candidate;
  }
  return text;
}

namespace {

// A status item whose label is cut to the whole words that fit the width it
// is given (the middle item's).
class FittedItem : public TovraPillButton {
 public:
  FittedItem(QString label, QWidget* parent) : TovraPillButton(parent), label_(std::move(label)) {
    setText(label_);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    TovraPillButton::resizeEvent(event);
    // The pill's padding (26) around the text.
    setText(wholeWordsThatFit(label_, font(), width() - 26));
  }

 private:
  QString label_;
};

}  // namespace

TovraStatusBar::TovraStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shell.statusBar"));
  setFixedHeight(kHeight);
  row_ = new QHBoxLayout(this);
  row_->setSpacing(0);
}

void TovraStatusBar::setModel(TovraStatusBarModel model) {
  model_ = std::move(model);
  for (QWidget* w : items_) {
    w->hide();
    w->deleteLater();
  }
  items_.clear();
  if (trailing_) {
    trailing_->hide();
    trailing_->deleteLater();
    trailing_ = nullptr;
  }
  while (row_->count() > 0) delete row_->takeAt(0);
  row_->setContentsMargins(model_.horizontalPadding, 0, 20, 0);
  const TovraCompactTokens& t = compactTokens(this);
  const auto separator = [this, &t](QWidget* parent, QHBoxLayout* row, int gap) {
    auto* dot = new QLabel(QStringLiteral("\u00B7"), parent);
    dot->setObjectName(QStringLiteral("status.separator"));
    dot->setStyleSheet(QStringLiteral("color: %1").arg(t.inkFaint.name()));
    dot->setContentsMargins(gap, 0, gap, 0);
    row->addWidget(dot);
    if (parent == this) items_.push_back(dot);
  };
  const auto add = [this, &t](const TovraStatusItem& item, QWidget* parent, QHBoxLayout* row, bool fitted) {
    TovraPillButton* b = fitted ? new FittedItem(item.label, parent) : new TovraPillButton(parent);
    b->setObjectName(item.key.isEmpty() ? QStringLiteral("status.item") : item.key);
    b->setLook(TovraPillButton::Look::quiet);
    if (!fitted) b->setText(item.label);
    b->setAccessibleName(item.label);
    if (item.icon == QLatin1String("lock")) b->setIconGlyph(item.icon);
    const bool muted = !item.onTap && !item.info.isEmpty();
    b->setTextColor(muted ? std::optional<QColor>(t.inkFaint) : item.color);
    b->setToolTip(!item.info.isEmpty() ? item.info : item.tooltip);
    b->setFixedHeight(kHeight - 4);
    // Muted: announced as a button that cannot be used.
    b->setEnabled(!muted);
    if (!item.onTap) b->setCursor(Qt::ArrowCursor);
    const auto handler = item.onTap;
    connect(b, &QAbstractButton::clicked, this, [handler] {
      if (handler) handler();
    });
    row->addWidget(b, fitted ? 1 : 0);
    if (parent == this) items_.push_back(b);
  };
  for (std::size_t i = 0; i < model_.leading.size(); ++i) {
    if (i > 0) separator(this, row_, 8);
    add(model_.leading[i], this, row_, false);
  }
  if (model_.middle) {
    if (!model_.leading.empty()) separator(this, row_, 8);
    add(*model_.middle, this, row_, true);
  } else {
    row_->addStretch(1);
  }
  if (!model_.trailing.empty()) {
    row_->addSpacing(16);
    trailing_ = new QWidget(this);
    trailing_->setObjectName(QStringLiteral("status.trailing"));
    auto* group = new QHBoxLayout(trailing_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    for (std::size_t i = 0; i < model_.trailing.size(); ++i) {
      if (i > 0) separator(trailing_, group, 6);
      add(model_.trailing[i], trailing_, group, false);
    }
    trailing_->setMaximumWidth(std::max(0, width() / 2));
    row_->addWidget(trailing_);
  }
  update();
}

void TovraStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (trailing_) trailing_->setMaximumWidth(std::max(0, event->size().width() / 2));
}

void TovraStatusBar::paintEvent(QPaintEvent*) {
  const TovraCompactTokens& t = compactTokens(this);
  QPainter p(this);
  p.fillRect(rect(), t.canvas);
  p.setPen(t.hairline);
  p.drawLine(0, 0, width(), 0);
}

}  // namespace tovra::app::ui
