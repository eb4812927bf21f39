#include "app/ui/fit_figure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <cmath>

#include "app/ui/fit_text.h"

namespace tovra::app::ui {

FitChoice chooseFit(double fullWidth, std::optional<double> shortWidth, double maxWidth) {
  FitChoice choice;
  double width = fullWidth;
  if (fullWidth > maxWidth && shortWidth && *shortWidth > 0) {
    choice.showShort = true;
    width = *shortWidth;
  }
  choice.layoutWidth = width;
  if (width > maxWidth) {
    const double ratio = maxWidth / width;
    if (ratio >= kFitScaleFloor) {
      choice.scale = ratio;
    } else {
      choice.floored = true;
      choice.scale = kFitScaleFloor;
      choice.layoutWidth = std::min(width, maxWidth / kFitScaleFloor);
    }
  }
  return choice;
}

TovraFitFigure::TovraFitFigure(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  style_.font = font();
}

void TovraFitFigure::setTexts(const QString& full, std::optional<QString> shortForm) {
  full_ = full;
  short_ = std::move(shortForm);
  updateGeometry();
  refit();
}

void TovraFitFigure::setFigure(const QString& text) { setTexts(text, tovraShortFigure(text)); }

void TovraFitFigure::setTextStyle(const TovraTextStyle& style) {
  style_ = style;
  updateGeometry();
  refit();
}

void TovraFitFigure::setColor(std::optional<QColor> color) {
  color_ = std::move(color);
  update();
}

void TovraFitFigure::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

double TovraFitFigure::widthOf(const QString& text) const { return tovraTextWidth(this, text, style_.font); }

double TovraFitFigure::lineHeight() const {
  return style_.lineHeight.value_or(QFontMetricsF(style_.font.resolve(font())).height());
}

QSize TovraFitFigure::sizeHint() const {
  return QSize(static_cast<int>(std::ceil(widthOf(full_))), static_cast<int>(std::ceil(lineHeight())));
}

QSize TovraFitFigure::minimumSizeHint() const {
  const double shortWidth = short_ ? kFitScaleFloor * widthOf(*short_) : 0;
  return QSize(static_cast<int>(std::ceil(shortWidth)), static_cast<int>(std::ceil(lineHeight())));
}

void TovraFitFigure::refit() {
  const bool wasCut = choice_.cut();
  const std::optional<double> shortWidth = short_ ? std::optional(widthOf(*short_)) : std::nullopt;
  choice_ = chooseFit(widthOf(full_), shortWidth, width());
  setToolTip(choice_.cut() ? full_ : QString());
  setAccessibleName(choice_.cut() ? full_ : QString());
  if (choice_.cut() != wasCut) emit cutChanged(choice_.cut());
  update();
}

void TovraFitFigure::resizeEvent(QResizeEvent*) { refit(); }

void TovraFitFigure::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFont font = style_.font.resolve(this->font());
  p.setFont(font);
  p.setPen(color_.value_or(palette().color(QPalette::WindowText)));
  if (choice_.floored) p.setClipRect(rect());
  QString shown = choice_.showShort ? *short_ : full_;
  if (choice_.floored) shown = QFontMetricsF(font).elidedText(shown, Qt::ElideRight, choice_.layoutWidth);
  // The shown form's box, scaled, placed by the alignment in the free space.
  const double w = choice_.layoutWidth * choice_.scale;
  const double h = lineHeight() * choice_.scale;
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment_);
  double x = 0;
  if (align & Qt::AlignRight) x = width() - w;
  if (align & Qt::AlignHCenter) x = (width() - w) / 2;
  double y = (height() - h) / 2;
  if (align & Qt::AlignTop) y = 0;
  if (align & Qt::AlignBottom) y = height() - h;
  p.translate(x, y);
  p.scale(choice_.scale, choice_.scale);
  p.drawText(QRectF(0, 0, choice_.layoutWidth, lineHeight()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace tovra::app::ui
