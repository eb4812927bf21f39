#include "app/ui/sheet.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/chrome_bar.h"
#include "app/ui/theme.h"

namespace tovra::app::ui {

TovraSheet::TovraSheet(QWidget* window, const TovraSheetSpec& spec) : QWidget(window) {
  setObjectName(spec.key);
  setAttribute(Qt::WA_DeleteOnClose);
  const TovraCompactTokens& t = compactTokens(window);
  card_ = new QWidget(this);
  card_->setObjectName(spec.key + QStringLiteral(".card"));
  card_->setAutoFillBackground(true);
  QPalette pal = card_->palette();
  pal.setColor(QPalette::Window, t.surface);
  card_->setPalette(pal);
  auto* outer = new QVBoxLayout(card_);
  outer->setContentsMargins(16, 14, 16, 14);
  auto* head = new QHBoxLayout();
  auto* titles = new QVBoxLayout();
  auto* title = new QLabel(spec.title, card_);
  title->setObjectName(QStringLiteral("sheet.title"));
  QFont f = title->font();
  f.setPointSizeF(16 * 0.75);
  f.setBold(true);
  title->setFont(f);
  auto* subtitle = new QLabel(spec.subtitle, card_);
  subtitle->setObjectName(QStringLiteral("sheet.subtitle"));
  subtitle->setVisible(!spec.subtitle.isEmpty());
  titles->addWidget(title);
  titles->addWidget(subtitle);
  auto* close = new TovraPillButton(card_);
  close->setObjectName(QStringLiteral("sheet.close"));
  close->setLook(TovraPillButton::Look::quiet);
  close->setIconGlyph(QStringLiteral("close"));
  close->setToolTip(QStringLiteral("Close"));
  close->setFixedSize(30, 30);
  connect(close, &QAbstractButton::clicked, this, &TovraSheet::dismiss);
  head->addLayout(titles, 1);
  head->addWidget(close, 0, Qt::AlignTop);
  outer->addLayout(head);
  body_ = new QVBoxLayout();
  body_->setSpacing(4);
  outer->addLayout(body_, 1);
  auto* footer = new QLabel(spec.footerNote, card_);
  footer->setObjectName(QStringLiteral("sheet.footer"));
  footer->setVisible(!spec.footerNote.isEmpty());
  outer->addWidget(footer);
  window->installEventFilter(this);
  place();
}

void TovraSheet::setSubtitle(const QString& text) {
  if (auto* l = findChild<QLabel*>(QStringLiteral("sheet.subtitle"))) {
    l->setText(text);
    l->setVisible(!text.isEmpty());
  }
}

void TovraSheet::setFooterNote(const QString& text) {
  if (auto* l = findChild<QLabel*>(QStringLiteral("sheet.footer"))) {
    l->setText(text);
    l->setVisible(!text.isEmpty());
  }
}

void TovraSheet::dismiss() {
  if (closing_) return;
  closing_ = true;
  hide();
  emit closed();
  deleteLater();
}

void TovraSheet::place() {
  if (!parentWidget()) return;
  setGeometry(parentWidget()->rect());
  const int w = std::min(width(), 480);
  const int h = std::min(height() * 3 / 4, std::max(220, card_->sizeHint().height()));
  card_->setGeometry((width() - w) / 2, height() - h, w, h);
}

void TovraSheet::resizeEvent(QResizeEvent*) { place(); }

bool TovraSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void TovraSheet::mousePressEvent(QMouseEvent* event) {
  if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

void TovraSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), compactTokens(this).scrim());
}

TovraSheet* showTovraSheet(QWidget* context, const TovraSheetSpec& spec) {
  QWidget* window = context ? context->window() : nullptr;
  auto* sheet = new TovraSheet(window, spec);
  sheet->show();
  sheet->raise();
  return sheet;
}

}  // namespace tovra::app::ui
