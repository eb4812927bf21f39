#include "app/ui/backoffice/small_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/backoffice/paint_kit.h"
#include "app/ui/l10n/status_labels.h"
#include "app/ui/motion.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {

StateTone statusTone(const QString& status) {
  static const char* const up[] = {"active", "accepted", "complete", "completed", "fulfilled", "paid", "online",
                                   "received"};
  static const char* const pending[] = {"open", "sent", "pending", "awaiting"};
  const QString key = status.trimmed().toLower();
  for (const char* s : up) {
    if (key == QLatin1String(s)) return StateTone::up;
  }
  for (const char* s : pending) {
    if (key == QLatin1String(s)) return StateTone::pending;
  }
  if (key == QLatin1String("overdue")) return StateTone::down;
  return StateTone::muted;
}

QString statusBadgeLabel(const QString& status) {
  static const QRegularExpression separators(QStringLiteral("[_-]+"));
  QString label = status.trimmed();
  label.replace(separators, QStringLiteral(" "));
  if (label.isEmpty()) return QStringLiteral("Unknown");
  bool boundary = true;
  for (QChar& c : label) {
    const bool word = c.isLetterOrNumber() || c == QLatin1Char('_');
    if (word && boundary) c = c.toUpper();
    boundary = !word;
  }
  return label;
}

QString statusBadgeText(const TovraLocalizations& catalogue, const QString& status) {
  return statusLabel(catalogue, statusBadgeLabel(status));
}

QString tovraSigned(double value, const std::function<QString(double)>& format) {
  if (value == 0) return format(0);
  if (value < 0) return QStringLiteral("\u2212 ") + format(-value);
  return QStringLiteral("+ ") + format(value);
}

// --- StateTag

StateTag::StateTag(const QString& text, StateTone tone, bool dense, bool waiting, QWidget* parent)
    : QWidget(parent), text_(text), tone_(tone), dense_(dense), waiting_(waiting) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text);
}

std::pair<QColor, QColor> StateTag::colors(StateTone tone, bool waiting, const TovraCompactTokens& t) {
  if (waiting) return {t.waitTint(), t.waitInk()};
  switch (tone) {
    case StateTone::up:
      return {t.goodWash, t.good};
    case StateTone::pending:
      return {t.waitWash, t.waitInk()};
    case StateTone::down:
      return {t.dangerWash, t.danger};
    case StateTone::muted:
      break;
  }
  return {t.inkWash, t.inkSoft};
}

QFont StateTag::font() const {
  QFont f = tovraType(this).px(dense_ ? 10.5 : 11).font;
  f.setWeight(QFont::DemiBold);
  return f;
}

QSize StateTag::sizeHint() const {
  const double pad = dense_ ? 8 : 10;
  return {int(std::ceil(textWidth(font(), text_) + 2 * pad)), dense_ ? 20 : 22};
}

void StateTag::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto [fill, ink] = colors(tone_, waiting_, compactTokens(this));
  const QRectF r(0, (height() - sizeHint().height()) / 2.0, width(), sizeHint().height());
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  paintTextLine(p, r.adjusted(dense_ ? 8 : 10, 0, dense_ ? -8 : -10, 0), font(), ink, text_, Qt::AlignCenter);
}

TovraStatusBadge::TovraStatusBadge(const TovraLocalizations& catalogue, const QString& status, QWidget* parent)
    : StateTag(statusBadgeText(catalogue, status), statusTone(status), false, false, parent) {}

// --- TovraDot

TovraDot::TovraDot(TovraStateDot state, double diameter, QWidget* parent) : QWidget(parent), state_(state) {
  setFixedSize(int(std::ceil(diameter)), int(std::ceil(diameter)));
}

std::optional<QColor> TovraDot::fillOf(TovraStateDot state, const TovraCompactTokens& t) {
  switch (state) {
    case TovraStateDot::good:
      return t.accentInk;
    case TovraStateDot::bad:
      return t.danger;
    case TovraStateDot::check:
      return t.wait;
    case TovraStateDot::none:
      return t.inkFaint;
    case TovraStateDot::todo:
      break;
  }
  return std::nullopt;
}

void TovraDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  if (auto fill = fillOf(state_, t)) {
    p.setPen(Qt::NoPen);
    p.setBrush(*fill);
    p.drawEllipse(QRectF(rect()));
  } else {
    p.setPen(QPen(t.inkFaint, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8));
  }
}

// --- Switches

TovraSwitchTrack::TovraSwitchTrack(QWidget* parent) : QWidget(parent) {
  setFixedSize(46, 28);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  motion_.setDuration(150);
  motion_.setEasingCurve(QEasingCurve::Linear);
  connect(&motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    knob_ = v.toDouble();
    update();
  });
}

void TovraSwitchTrack::setValue(bool on) {
  if (on == on_) return;
  on_ = on;
  motion_.stop();
  motion_.setStartValue(knob_);
  motion_.setEndValue(on ? 1.0 : 0.0);
  motion_.setDuration(int(TovraMotion::of(std::chrono::milliseconds(150)).count()));
  TovraMotion::start(&motion_);
  if (TovraMotion::reduced()) knob_ = on ? 1 : 0;
  update();
}

void TovraSwitchTrack::jumpTo(bool on) {
  motion_.stop();
  on_ = on;
  knob_ = on ? 1 : 0;
  update();
}

void TovraSwitchTrack::setTrackEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void TovraSwitchTrack::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(enabled_ ? 1.0 : disabledOpacity);
  const TovraCompactTokens& t = compactTokens(this);
  // The fill follows the knob, so it blends while the knob slides.
  const TovraCompactTokens off = [&] {
    TovraCompactTokens o = t;
    o.accent = t.inkFaint;
    return o;
  }();
  const QColor fill = off.lerp(&t, knob_).accent;
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0, 0, 46, 28), 14, 14);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(4 + knob_ * 18, 4, 20, 20));
}

TovraToggle::TovraToggle(bool value, std::function<void(bool)> onChanged, const QString& semanticLabel,
                         QWidget* parent)
    : QWidget(parent), track_(new TovraSwitchTrack(this)), onChanged_(std::move(onChanged)) {
  setFixedSize(46, 28);
  setAccessibleName(semanticLabel);
  setFocusPolicy(active() ? Qt::StrongFocus : Qt::NoFocus);
  // Without a callback the switch reports itself disabled (and takes no input).
  setEnabled(active());
  track_->setTrackEnabled(active());
  track_->jumpTo(value);
}

void TovraToggle::setValue(bool value) { track_->setValue(value); }

void TovraToggle::mouseReleaseEvent(QMouseEvent* event) {
  if (active() && rect().contains(event->position().toPoint())) onChanged_(!value());
}

void TovraToggle::keyPressEvent(QKeyEvent* event) {
  if (active() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
    onChanged_(!value());
    return;
  }
  QWidget::keyPressEvent(event);
}

TovraFilledSwitch::TovraFilledSwitch(const QString& label, const QString& description, bool value,
                                     std::function<void(bool)> onChanged, const QString& key, QWidget* parent)
    : QWidget(parent),
      label_(label),
      description_(description),
      track_(new TovraSwitchTrack(this)),
      onChanged_(std::move(onChanged)) {
  setObjectName(key);
  setAccessibleName(label);
  setMinimumHeight(54);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(active() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setEnabled(active());
  track_->setTrackEnabled(active());
  track_->jumpTo(value);
}

void TovraFilledSwitch::setValue(bool value) { track_->setValue(value); }

QSize TovraFilledSwitch::sizeHint() const { return {320, 54}; }

void TovraFilledSwitch::resizeEvent(QResizeEvent*) { track_->move(width() - 16 - 46, (height() - 28) / 2); }

void TovraFilledSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  p.setPen(Qt::NoPen);
  p.setBrush(tovraSecondaryFill(this));
  p.drawRoundedRect(QRectF(rect()), 16, 16);
  const TovraTypographyTheme& type = tovraType(this);
  QFont labelFont = type.px(14.5).font;
  labelFont.setWeight(QFont::DemiBold);
  const QFont descFont = type.px(11.5).font;
  const double textRight = width() - 16 - 46 - 12;
  const double labelH = QFontMetricsF(labelFont).height();
  const double descH = description_.isEmpty() ? 0 : QFontMetricsF(descFont).height() + 1;
  const double top = (height() - labelH - descH) / 2;
  paintTextLine(p, QRectF(16, top, textRight - 16, labelH), labelFont, t.ink, label_);
  if (!description_.isEmpty())
    paintTextLine(p, QRectF(16, top + labelH + 1, textRight - 16, descH - 1), descFont, t.inkFaint, description_);
}

void TovraFilledSwitch::mouseReleaseEvent(QMouseEvent* event) {
  if (active() && rect().contains(event->position().toPoint())) onChanged_(!value());
}

// --- Updating scope

namespace {

// A flag carried by a widget for everything below it; setting the same
// value again changes nothing.
void setScopeFlag(QWidget* scope, const char* name, bool value) {
  const QVariant old = scope->property(name);
  if (old.isValid() && old.toBool() == value) return;
  scope->setProperty(name, value);
  scope->update();
}

bool scopeFlag(const QObject* context, const char* name, bool outside) {
  for (const QObject* o = context; o != nullptr; o = o->parent()) {
    const QVariant v = o->property(name);
    if (v.isValid()) return v.toBool();
  }
  return outside;
}

constexpr const char* kUpdating = "tovraUpdating";
constexpr const char* kPageStats = "tovraPageStatsVisible";

}  // namespace

void TovraUpdatingScope::set(QWidget* scope, bool updating) { setScopeFlag(scope, kUpdating, updating); }
bool TovraUpdatingScope::of(const QObject* context) { return scopeFlag(context, kUpdating, false); }

void TovraPageStatsScope::set(QWidget* scope, bool visible) { setScopeFlag(scope, kPageStats, visible); }
bool TovraPageStatsScope::visibleOf(const QObject* context) { return scopeFlag(context, kPageStats, true); }

TovraPageStats::TovraPageStats(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(child);
  refresh();
}

void TovraPageStats::refresh() { child_->setVisible(TovraPageStatsScope::visibleOf(this)); }

void TovraPageStats::showEvent(QShowEvent* event) {
  refresh();
  QWidget::showEvent(event);
}

// --- Sparkline

TovraSparkline::TovraSparkline(std::vector<double> values, const QColor& color, double height, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), color_(color) {
  setFixedHeight(int(std::ceil(height)));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TovraSparkline::paintEvent(QPaintEvent*) {
  if (!drawsLine()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto [lo, hi] = std::minmax_element(values_.begin(), values_.end());
  const double span = *hi - *lo;
  const double w = width(), h = height() - 2;
  std::vector<QPointF> pts;
  for (size_t i = 0; i < values_.size(); ++i) {
    const double y = span > 0 ? 1 + h - (values_[i] - *lo) / span * h : 1 + h / 2;
    pts.emplace_back(w * double(i) / double(values_.size() - 1), y);
  }
  // A smooth curve: each segment's control points lie halfway across it.
  QPainterPath line(pts.front());
  for (size_t i = 1; i < pts.size(); ++i) {
    const double mx = (pts[i - 1].x() + pts[i].x()) / 2;
    line.cubicTo(QPointF(mx, pts[i - 1].y()), QPointF(mx, pts[i].y()), pts[i]);
  }
  QPainterPath area = line;
  area.lineTo(w, height());
  area.lineTo(0, height());
  area.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(color_, 0.14));
  p.drawPath(area);
  p.setPen(QPen(color_, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
}

// --- Line legend

TovraLineLegend::TovraLineLegend(std::vector<TovraLegendSeries> series, bool compact, QWidget* parent)
    : QWidget(parent), series_(std::move(series)), compact_(compact) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QFont TovraLineLegend::font() const {
  QFont f = tovraType(this).px(compact_ ? 11 : 11.5).font;
  f.setWeight(QFont::Medium);
  return f;
}

std::vector<QRectF> TovraLineLegend::layoutChips(double width) const {
  const double h = compact_ ? 24 : 28, pad = compact_ ? 9 : 11;
  std::vector<QRectF> out;
  double x = 0, y = 0;
  for (const TovraLegendSeries& s : series_) {
    const double w = pad + 14 + 7 + textWidth(font(), s.label) + pad;
    if (x > 0 && x + w > width) {
      x = 0;
      y += h + 6;
    }
    out.emplace_back(x, y, w, h);
    x += w + 6;
  }
  return out;
}

int TovraLineLegend::heightForWidth(int width) const {
  const auto chips = layoutChips(width);
  return chips.empty() ? 0 : int(std::ceil(chips.back().bottom()));
}

QSize TovraLineLegend::sizeHint() const {
  const auto chips = layoutChips(1e9);
  return chips.empty() ? QSize() : QSize(int(std::ceil(chips.back().right())), int(chips.back().height()));
}

void TovraLineLegend::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TovraCompactTokens& t = compactTokens(this);
  const auto chips = layoutChips(width());
  const double pad = compact_ ? 9 : 11;
  for (size_t i = 0; i < chips.size(); ++i) {
    const QRectF& r = chips[i];
    const TovraLegendSeries& s = series_[i];
    p.setPen(Qt::NoPen);
    p.setBrush(t.sunken);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QRectF mark(r.left() + pad, r.center().y() - 4, 14, 8);
    if (s.dashed) {
      QPen pen(s.color, 1.5, Qt::CustomDashLine, Qt::FlatCap);
      pen.setDashPattern({2, 1.5});
      p.setPen(pen);
      p.drawLine(QPointF(mark.left(), mark.center().y()), QPointF(mark.right(), mark.center().y()));
    } else {
      p.setBrush(s.color);
      p.drawRoundedRect(QRectF(mark.left(), mark.center().y() - 1, 14, 2), 1, 1);
    }
    paintTextLine(p, QRectF(mark.right() + 7, r.top(), r.right() - pad - mark.right() - 7, r.height()), font(),
                  t.inkSoft, s.label);
  }
}

}  // namespace tovra::app::ui
