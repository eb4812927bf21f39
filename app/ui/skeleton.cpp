#include "app/ui/skeleton.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/ui/motion.h"
#include "app/ui/paint_overlay.h"
#include "app/ui/on_surface.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

constexpr double kShapeRadius = TovraKitShape::radii[0];

// One bone per line of the label's text, each as wide as its own text: the
// lines are not justified to the label's width.
void labelBones(const QLabel* label, QPointF offset, std::vector<SkeletonBone>& out) {
  const QRectF area = QRectF(label->contentsRect()).adjusted(label->margin(), label->margin(), -label->margin(),
                                                             -label->margin());
  QString text = label->text();
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, label->font());
  QTextOption option;
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  std::vector<QRectF> lines;
  double y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label->wordWrap() ? area.width() : 1e6);
    lines.emplace_back(0, y, std::min(line.naturalTextWidth(), area.width()), line.height());
    y += line.height();
  }
  layout.endLayout();
  const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  double top = area.top();
  if (align & Qt::AlignVCenter) top += (area.height() - y) / 2;
  if (align & Qt::AlignBottom) top += area.height() - y;
  for (QRectF line : lines) {
    double left = area.left();
    if (align & Qt::AlignHCenter) left += (area.width() - line.width()) / 2;
    if (align & Qt::AlignRight) left += area.width() - line.width();
    line.moveTo(left, top + line.top());
    out.push_back({line.translated(offset), line.height() / 2, true});
  }
}

void collect(const QWidget* widget, const QWidget* root, std::vector<SkeletonBone>& out) {
  const QPointF offset = widget->mapTo(root, QPoint(0, 0));
  if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
    labelBones(label, offset, out);
    return;
  }
  const QRectF whole(offset, QSizeF(widget->size()));
  if (widget != root && widget->autoFillBackground()) {
    out.push_back({whole, kShapeRadius, false});
    return;
  }
  bool hasChildren = false;
  for (const QObject* o : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(o);
    if (child == nullptr || child->isWindow() || child->isHidden()) continue;
    hasChildren = true;
    collect(child, root, out);
  }
  if (!hasChildren && widget != root && !qobject_cast<const QLabel*>(widget)) {
    out.push_back({whole, std::min(kShapeRadius, whole.height() / 2), false});
  }
}

}  // namespace

std::vector<SkeletonBone> skeletonBones(const QWidget* root) {
  std::vector<SkeletonBone> out;
  if (root != nullptr && !root->isHidden()) collect(root, root, out);
  return out;
}

SkeletonColors SkeletonColors::of(const QObject* context) {
  const TovraCompactTokens& tokens = compactTokens(context);
  return {tokens.sunken, blend(tokens.sunken, tokens.ink, tokens.isDark() ? 0.12 : 0.06)};
}

TovraSkeleton::TovraSkeleton(QWidget* child, QWidget* parent)
    : QWidget(parent),
      child_(child),
      overlay_(new TovraPaintOverlay(this, [this](QPainter& p) { paintBones(p); })),
      shimmer_(new QVariantAnimation(this)),
      fade_(new QVariantAnimation(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child_);
  overlay_->hide();
  shimmer_->setStartValue(-0.5);
  shimmer_->setEndValue(1.5);
  shimmer_->setDuration(1500);
  shimmer_->setLoopCount(-1);
  connect(shimmer_, &QVariantAnimation::valueChanged, overlay_, qOverload<>(&QWidget::update));
  fade_->setDuration(200);
  fade_->setEasingCurve(QEasingCurve::Linear);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    opacity_ = v.toDouble();
    overlay_->setVisible(opacity_ > 0);
    overlay_->update();
  });
  connect(fade_, &QVariantAnimation::finished, this, [this] {
    if (!loading_) shimmer_->stop();
  });
}

bool TovraSkeleton::shimmering() const { return shimmer_->state() == QAbstractAnimation::Running; }

void TovraSkeleton::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  fade_->stop();
  if (loading) {
    refreshBones();
    overlay_->raise();
    overlay_->show();
    // Still bones under reduced motion: the shimmer never starts.
    if (!TovraMotion::reduced()) shimmer_->start();
  }
  if (TovraMotion::reduced()) {
    opacity_ = loading ? 1 : 0;
    overlay_->setVisible(loading);
    if (!loading) shimmer_->stop();
    overlay_->update();
    return;
  }
  fade_->setStartValue(opacity_);
  fade_->setEndValue(loading ? 1.0 : 0.0);
  TovraMotion::start(fade_);
}

void TovraSkeleton::refreshBones() {
  bones_ = skeletonBones(child_);
  overlay_->update();
}

void TovraSkeleton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  overlay_->setGeometry(rect());
  if (loading_) refreshBones();
}

void TovraSkeleton::paintBones(QPainter& p) {
  if (opacity_ <= 0) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  p.fillRect(rect(), TovraOnSurface::of(this) ? compactTokens(this).surface : compactTokens(this).canvas);
  const SkeletonColors colors = SkeletonColors::of(this);
  QBrush brush(colors.base);
  if (shimmering()) {
    // From alignment (-1, -0.3) to (1, 0.3) of the box, moved across by the
    // sweep; leading and trailing edges follow the text direction.
    const double w = width(), h = height();
    const double sweep = shimmer_->currentValue().toDouble() * w;
    QPointF from(0, 0.35 * h), to(w, 0.65 * h);
    if (layoutDirection() == Qt::RightToLeft) std::swap(from, to);
    const double sign = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    QLinearGradient gradient(from + QPointF(sign * sweep, 0), to + QPointF(sign * sweep, 0));
    gradient.setColorAt(0.1, colors.base);
    gradient.setColorAt(0.3, colors.highlight);
    gradient.setColorAt(0.4, colors.base);
    brush = QBrush(gradient);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  for (const SkeletonBone& bone : bones_) {
    const QRectF r = bone.rect.translated(child_->pos());
    p.drawRoundedRect(r, bone.radius, bone.radius);
  }
}

}  // namespace tovra::app::ui
