#include "app/ui/motion/ticker.h"

#include <QEasingCurve>
#include <QPainter>
#include <QRegularExpression>
#include <QVariantAnimation>
#include <cmath>

#include "app/ui/motion.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

constexpr const char* kCountUpProperty = "tovraCountUp";


TovraTextStyle defaultFigureStyle(const QObject* context) { return withTabularFigures(tovraType(context).figures()); }

}  // namespace

std::optional<TickerFigure> TickerFigure::parse(const QString& text) {
  static const QRegularExpression number(QStringLiteral("\\d[\\d,]*(?:\\.\\d+)?"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString digits = match.captured(0);
  QString plain = digits;
  plain.remove(QLatin1Char(','));
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (!ok) return std::nullopt;
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  return TickerFigure{text.left(match.capturedStart(0)), value,
                      point < 0 ? 0 : static_cast<int>(digits.size() - point - 1),
                      digits.contains(QLatin1Char(',')), text.mid(match.capturedEnd(0))};
}

QString TickerFigure::format(double v) const {
  const double magnitude = std::abs(v) + 0.0;  // -0 becomes 0
  const QString fixed = QString::number(magnitude, 'f', decimals);
  const qsizetype point = fixed.indexOf(QLatin1Char('.'));
  QString whole = point < 0 ? fixed : fixed.left(point);
  const QString fraction = point < 0 ? QString() : fixed.mid(point);
  if (grouped) {
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
  }
  return prefix + whole + fraction + suffix;
}

bool TickerFigure::sameShape(const TickerFigure& other) const {
  return prefix == other.prefix && suffix == other.suffix && grouped == other.grouped && decimals == other.decimals;
}

TovraTextStyle withTabularFigures(const TovraTextStyle& style) {
  const QStringList families = style.font.families();
  for (const TovraFontFace& face : TovraFontFace::all()) {
    if (face.tabularFigures && face.family && !families.isEmpty() && families.front() == *face.family) return style;
  }
  const TovraFontFace* tabular = TovraFontFace::byId("outfit-tabular");
  TovraTextStyle out = style;
  out.font = tabular->font(style.px());
  out.font.setWeight(style.font.weight());
  return out;
}

void TovraCountUpScope::set(QWidget* scope, bool countUp) {
  if (scope != nullptr) scope->setProperty(kCountUpProperty, countUp);
}

bool TovraCountUpScope::of(const QObject* context) {
  for (const QObject* o = context; o != nullptr; o = o->parent()) {
    const QVariant flag = o->property(kCountUpProperty);
    if (flag.isValid()) return flag.toBool();
  }
  return false;
}

// ---- ticker text

TovraTickerText::TovraTickerText(QWidget* parent) : QWidget(parent), run_(new QVariantAnimation(this)) {
  run_->setStartValue(0.0);
  run_->setEndValue(1.0);
  connect(run_, &QVariantAnimation::valueChanged, this, [this] { frame(); });
  connect(run_, &QVariantAnimation::finished, this, [this] { frame(); });
  style_ = defaultFigureStyle(parent);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TovraTickerText::setTextStyle(const TovraTextStyle& style) {
  style_ = withTabularFigures(style);
  updateGeometry();
  update();
}

void TovraTickerText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

bool TovraTickerText::counting() const { return to_.has_value(); }
int TovraTickerText::countDuration() const { return run_->duration(); }

void TovraTickerText::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  const bool countUp = countUp_.value_or(TovraCountUpScope::of(this));
  const auto figure = TickerFigure::parse(text_);
  if (countUp && figure && figure->value != 0 && !TovraMotion::reduced()) {
    TickerFigure zero = *figure;
    zero.value = 0;
    start(zero, *figure, 300);
  }
}

void TovraTickerText::setText(const QString& text) {
  if (text == text_) return;
  const QString previous = text_;
  text_ = text;
  const auto to = TickerFigure::parse(text);
  std::optional<TickerFigure> from;
  if (to_ && from_) {
    from = *to_;
    from->value = from_->value + (to_->value - from_->value) * easeOutCubic(run_->currentValue().toDouble());
  } else {
    from = TickerFigure::parse(previous);
  }
  if (placed_ && from && to && from->sameShape(*to) && from->value != to->value && !TovraMotion::reduced()) {
    start(*from, *to, TovraCountUpScope::of(this) ? 300 : 200);
  } else {
    cut();
  }
  updateGeometry();
}

void TovraTickerText::start(const TickerFigure& from, const TickerFigure& to, int ms) {
  from_.reset();
  to_.reset();
  run_->stop();
  run_->setDuration(ms);
  from_ = from;
  to_ = to;
  shown_ = to.format(from.value);
  TovraMotion::start(run_);
  update();
}

void TovraTickerText::cut() {
  run_->stop();
  from_.reset();
  to_.reset();
  shown_.reset();
  update();
}

void TovraTickerText::frame() {
  if (!to_ || !from_) return;
  QString next;
  if (run_->state() != QAbstractAnimation::Running) {
    from_.reset();
    to_.reset();
    shown_.reset();
    update();
    return;
  }
  const double t = easeOutCubic(run_->currentValue().toDouble());
  next = to_->format(from_->value + (to_->value - from_->value) * t);
  if (next != shown_) {
    shown_ = next;
    update();
  }
}

QSize TovraTickerText::sizeHint() const {
  const QFontMetricsF metrics(style_.font);
  const double height = style_.lineHeight.value_or(metrics.height());
  return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(shownText()))),
               static_cast<int>(std::ceil(height)));
}

void TovraTickerText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(style_.font);
  p.setPen(compactTokens(this).ink);
  p.drawText(rect(), static_cast<int>(alignment_), shownText());
}

// ---- rolling figure

TovraRollingFigure::TovraRollingFigure(QWidget* parent) : QWidget(parent), roll_(new QVariantAnimation(this)) {
  roll_->setStartValue(0.0);
  roll_->setEndValue(1.0);
  roll_->setDuration(120);
  connect(roll_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  connect(roll_, &QVariantAnimation::finished, this, [this] {
    previous_.reset();
    update();
  });
  style_ = defaultFigureStyle(parent);
}

void TovraRollingFigure::setTextStyle(const TovraTextStyle& style) {
  style_ = withTabularFigures(style);
  updateGeometry();
  update();
}

void TovraRollingFigure::setText(const QString& text) {
  if (text == text_) return;
  const QString old = text_;
  text_ = text;
  updateGeometry();
  if (TovraMotion::reduced()) {
    roll_->stop();
    previous_.reset();
    update();
    return;
  }
  const auto number = [](QString s, bool* ok) {
    s.remove(QLatin1Char(','));
    return s.trimmed().toDouble(ok);
  };
  bool oldOk = false, newOk = false;
  const double a = number(old, &oldOk), b = number(text, &newOk);
  up_ = !oldOk || !newOk || !(a > b);
  previous_ = old;
  roll_->stop();
  TovraMotion::start(roll_);
  update();
}

QSize TovraRollingFigure::sizeHint() const {
  const QFontMetricsF metrics(style_.font);
  return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))),
               static_cast<int>(std::ceil(style_.lineHeight.value_or(metrics.height()))));
}

void TovraRollingFigure::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  p.setFont(style_.font);
  p.setPen(compactTokens(this).ink);
  const double t = easeOutCubic(roll_->currentValue().toDouble());
  const int align = Qt::AlignCenter;
  if (!previous_ || roll_->state() != QAbstractAnimation::Running || t >= 1) {
    p.drawText(rect(), align, text_);
    return;
  }
  const double px = style_.px();
  const double travel = 0.9 * (px > 0 ? px : 14);
  const double s = up_ ? 1 : -1;
  p.setOpacity(std::max(0.0, 1 - 1.6 * t));
  p.drawText(QRectF(rect()).translated(0, -s * travel * t), align, *previous_);
  p.setOpacity(std::min(1.0, 1.4 * t));
  p.drawText(QRectF(rect()).translated(0, s * travel * (1 - t)), align, text_);
}

}  // namespace tovra::app::ui
