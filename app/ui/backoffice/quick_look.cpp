#include "app/ui/backoffice/quick_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/modal_route.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

constexpr double kHeaderHeight = 22;

QFont sectionTitleFont(const QObject* context) { return pxFont(context, 14.5, 600); }

}  // namespace

TovraQuickLookBody::TovraQuickLookBody(std::vector<QWidget*> sections, std::vector<QWidget*> actions,
                                       QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!actions.empty()) {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* a : actions) row->addWidget(a);
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tovra.quickLook.actions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setWidget(strip);
    scroll->setFixedHeight(40);
    scroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    column->addWidget(scroll);
    column->addSpacing(16);
  }
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) column->addSpacing(16);
    column->addWidget(sections[i]);
  }
  column->addStretch(1);
}

TovraDetailSection::TovraDetailSection(const QString& title, const QString& note, std::vector<QWidget*> fields,
                                       bool divided, QWidget* parent)
    : QWidget(parent), title_(title), note_(note), fields_(std::move(fields)), divided_(divided) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, int(kHeaderHeight) + 4, 0, 0);
  column->setSpacing(0);
  for (size_t i = 0; i < fields_.size(); ++i) {
    column->addWidget(fields_[i]);
    if (auto* field = qobject_cast<TovraDetailField*>(fields_[i]))
      field->setRuled(divided_ && i + 1 < fields_.size());
  }
}

int TovraDetailSection::rules() const {
  int n = 0;
  for (QWidget* f : fields_) {
    if (auto* field = qobject_cast<TovraDetailField*>(f); field != nullptr && field->ruled()) ++n;
  }
  return n;
}

void TovraDetailSection::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const QFont titleFont = sectionTitleFont(this);
  const QFont noteFont = pxFont(this, 11.5, 500);
  const double noteW = note_.isEmpty() ? 0 : textWidth(noteFont, note_) + 1;
  // Both texts sit on one alphabetic baseline.
  const double baseline = QFontMetricsF(titleFont).ascent() + (kHeaderHeight - QFontMetricsF(titleFont).height()) / 2;
  p.setFont(titleFont);
  p.setPen(t.ink);
  p.drawText(QPointF(0, baseline),
             QFontMetricsF(titleFont).elidedText(title_, Qt::ElideRight, std::max(0.0, width() - noteW - 8)));
  if (!note_.isEmpty()) {
    p.setFont(noteFont);
    p.setPen(t.inkFaint);
    p.drawText(QPointF(width() - noteW, baseline), note_);
  }
}

TovraDetailField::TovraDetailField(const QString& label, const QString& value, QWidget* custom, TovraTone tone,
                                   bool strong, QWidget* parent)
    : QWidget(parent), label_(label), value_(value), custom_(custom), tone_(tone), strong_(strong) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (custom_ != nullptr) custom_->setParent(this);
}

QString TovraDetailField::shownValue() const { return value_.isEmpty() ? QStringLiteral("\u2013") : value_; }

QColor TovraDetailField::valueColor() const {
  const TovraCompactTokens& t = compactTokens(this);
  switch (tone_) {
    case TovraTone::good:
      return t.good;
    case TovraTone::bad:
      return t.danger;
    case TovraTone::plain:
      break;
  }
  return t.ink;
}

QFont TovraDetailField::labelFont() const { return tovraType(this).step(-0.5).font; }

QFont TovraDetailField::valueFont() const {
  if (strong_) return tabularPxFont(this, 14.5, 600);
  const double size = tovraType(this).step(-0.5).px();
  return TovraFontFace::byId("outfit-tabular")->font(size, 500);
}

QSize TovraDetailField::sizeHint() const {
  const double text = std::max(QFontMetricsF(labelFont()).height(), QFontMetricsF(valueFont()).height());
  const double custom = custom_ != nullptr ? custom_->sizeHint().height() : 0;
  return {240, std::max(34, int(std::ceil(std::max(text, custom) + 8)))};
}

void TovraDetailField::setRuled(bool ruled) {
  ruled_ = ruled;
  update();
}

void TovraDetailField::resizeEvent(QResizeEvent*) {
  if (custom_ == nullptr) return;
  const QSize hint = custom_->sizeHint();
  const int labelRight = int(std::ceil(textWidth(labelFont(), label_))) + 16;
  const int w = std::min(hint.width(), std::max(0, width() - labelRight));
  custom_->setGeometry(width() - w, (height() - hint.height()) / 2, w, hint.height());
}

void TovraDetailField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TovraCompactTokens& t = compactTokens(this);
  const double labelW = std::min<double>(textWidth(labelFont(), label_) + 1, width() * 0.6);
  const QRectF row(0, 4, width(), height() - 8);
  paintTextLine(p, QRectF(row.left(), row.top(), labelW, row.height()), labelFont(), t.inkSoft, label_);
  if (custom_ == nullptr) {
    const double left = labelW + 16;
    paintTextLine(p, QRectF(left, row.top(), std::max(0.0, row.width() - left), row.height()), valueFont(),
                  valueColor(), shownValue(), Qt::AlignRight | Qt::AlignVCenter);
  }
  if (ruled_) p.fillRect(QRectF(0, height() - 1, width(), 1), t.hairline);
}

TovraDetailAction::TovraDetailAction(const QString& label, const QString& icon, std::function<void()> onTap,
                                     bool primary, QWidget* parent)
    : QWidget(parent), label_(label), icon_(icon), onTap_(std::move(onTap)), primary_(primary) {
  setFixedHeight(40);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(label);
}

QSize TovraDetailAction::sizeHint() const {
  const double icon = icon_.isEmpty() ? 0 : 16 + 7;
  return {int(std::ceil(14 + icon + textWidth(pxFont(this, 13, 600), label_) + 14)), 40};
}

void TovraDetailAction::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  const QColor fill = primary_ ? t.fill() : tovraSecondaryFill(this);
  const QColor ink = primary_ ? t.onFill() : t.ink;
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()), 20, 20);
  double x = 14;
  if (!icon_.isEmpty()) {
    paintLineIcon(p, QRectF(x, 0, 16, height()), lineIconNamed(icon_), 16, ink);
    x += 23;
  }
  paintTextLine(p, QRectF(x, 0, width() - x - 14, height()), pxFont(this, 13, 600), ink, label_);
}

void TovraDetailAction::mouseReleaseEvent(QMouseEvent* event) {
  if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
}

QCoro::Task<QVariant> showTovraQuickLook(QWidget* context, TovraQuickLookSpec spec) {
  TovraFormFrameOptions options;
  options.description = spec.subtitle;
  options.leading = spec.leading;
  options.titleTag = spec.tag;
  options.size = TovraSheetSize::md;
  if (!spec.footnote.isEmpty()) {
    auto* note = new QLabel(spec.footnote);
    note->setObjectName(QStringLiteral("tovra.quickLook.footnote"));
    note->setWordWrap(true);
    note->setFont(tovraType(context).px(11.5).font);
    QPalette pal = note->palette();
    pal.setColor(QPalette::WindowText, compactTokens(context).inkFaint);
    note->setPalette(pal);
    options.footer = note;
  }
  auto* body = new TovraQuickLookBody(std::move(spec.sections), std::move(spec.actions));
  co_return co_await showTovraFormSheet(context, body, spec.title, options);
}

void leaveTovraQuickLook(QWidget* context, std::function<void()> then) {
  TovraModalRoute* route = TovraModalRoute::of(context);
  if (route == nullptr && context != nullptr) {
    // Called from outside the sheet: the topmost layer of the window.
    const auto layers = context->window()->findChildren<TovraModalRoute*>(Qt::FindDirectChildrenOnly);
    if (!layers.isEmpty()) route = layers.back();
  }
  if (route != nullptr) route->pop();
  QTimer::singleShot(0, [then = std::move(then)] {
    if (then) then();
  });
}

}  // namespace tovra::app::ui
