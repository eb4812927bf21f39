#include "app/ui/pictures/painters.h"

#include <QEasingCurve>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ui/motion.h"
#include "app/ui/pictures/svg_path.h"

namespace tovra::app::ui {
namespace {

const QColor kDarkInk = QColor::fromRgba(0xFF101820);


QColor scaledAlpha(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
  return color;
}

}  // namespace

const ProductPictureTemplate& ProductPictureTemplate::box() {
  static const ProductPictureTemplate art{
      QStringLiteral("general.box"),
      {
          {PictureLayerRole::shadow, QStringLiteral("M48 83.5a30 3.5 0 1 0 0 7a30 3.5 0 1 0 0-7z")},
          {PictureLayerRole::top, QStringLiteral("M48 12l34 13-34 14-34-14z")},
          {PictureLayerRole::left, QStringLiteral("M14 25l34 14v47L14 72z")},
          {PictureLayerRole::right, QStringLiteral("M48 39l34-14v47L48 86z")},
          {PictureLayerRole::tape, QStringLiteral("M27.3 19.9l7.4-2.8 34 13.5v13l-7.4 2.8v-13z")},
      },
      {31, 62, 19, 22.4, 31, 55}};
  return art;
}

const ProductPictureTemplate& ProductPictureTemplate::plate() {
  static const ProductPictureTemplate art{
      QStringLiteral("general.plate"),
      {
          {PictureLayerRole::shadow, QStringLiteral("M48 81a38 3.5 0 1 0 0 7a38 3.5 0 1 0 0-7z")},
          {PictureLayerRole::top,
           QStringLiteral("M16 73V67.2A42 9 0 0 0 6 73A42 9 0 0 0 90 73A42 9 0 0 0 80 67.2V73z")},
          {PictureLayerRole::left, QStringLiteral("M16 73C16 47 30 26 48 26C58 31 64 50 64 73z")},
          {PictureLayerRole::right, QStringLiteral("M48 26C66 26 80 47 80 73H64C64 50 58 31 48 26z")},
          {PictureLayerRole::tape,
           QStringLiteral("M43.5 26a4.5 4 0 0 1 9 0zM42.5 16.5h11a2.75 2.75 0 0 1 0 5.5h-11a2.75 2.75 0 0 1 "
                          "0-5.5zM23 64c0-12 4-22 12-29c-4 8-6 18-6 29z")},
      },
      {44, 61, 19, 0, 44, 54}};
  return art;
}

double pictureLayerOpacity(PictureLayerRole role, bool dark) {
  switch (role) {
    case PictureLayerRole::shadow:
      return dark ? 0 : 0.10;
    case PictureLayerRole::top:
      return dark ? 0.80 : 0.30;
    case PictureLayerRole::left:
      return dark ? 0.55 : 0.52;
    case PictureLayerRole::right:
      return dark ? 0.34 : 0.74;
    case PictureLayerRole::tape:
      return dark ? 0.50 : 0.60;
  }
  return 0;
}

void paintPictureTemplate(QPainter& painter, const QRectF& box, const ProductPictureTemplate& art,
                          const QColor& artColor, const QColor& baseColor, bool dark, const QString& initials,
                          const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  const double scale = std::min(box.width(), box.height()) / 96;
  painter.scale(scale, scale);
  painter.setPen(Qt::NoPen);
  for (const PictureLayer& layer : art.layers) {
    const double opacity = pictureLayerOpacity(layer.role, dark);
    if (opacity <= 0) continue;
    QColor color = artColor;
    if (layer.role == PictureLayerRole::shadow) color = baseColor;
    if (layer.role == PictureLayerRole::tape) color = dark ? kDarkInk : QColor(Qt::white);
    painter.fillPath(cachedSvgPath(layer.outline), scaledAlpha(color, opacity));
  }
  if (!initials.isEmpty()) {
    const PictureInitials& slot = art.initials;
    painter.translate(slot.originX, slot.originY);
    if (slot.skewDegrees != 0) {
      // A vertical shear: each point moves down by its x times the tangent.
      painter.setTransform(QTransform(1, std::tan(slot.skewDegrees * std::numbers::pi / 180), 0, 1, 0, 0), true);
    }
    painter.translate(-slot.originX, -slot.originY);
    painter.setFont(font);
    painter.setPen(dark ? scaledAlpha(kDarkInk, 0.72) : scaledAlpha(Qt::white, 0.92));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(initials);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QPointF(slot.x - width / 2, slot.baseline), initials);
  }
  painter.restore();
}

void paintEmptyListPicture(QPainter& painter, QPointF origin, const EmptyListColors& colors) {
  struct Shape {
    double x, y, w, h, radius;
    QColor color;
  };
  const QColor line1 = scaledAlpha(colors.ink, 0.16), line2 = scaledAlpha(colors.ink, 0.09);
  const Shape shapes[] = {
      {18, 6, 96, 30, 12, colors.card},   {26, 13, 16, 16, 5, colors.icon}, {50, 15, 40, 5, 2.5, line1},
      {50, 24, 24, 4, 2, line2},          {6, 44, 120, 34, 13, colors.card}, {15, 52, 18, 18, 6, colors.icon},
      {42, 54, 48, 5, 2.5, line1},        {42, 64, 30, 4, 2, line2},
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(origin);
  painter.setPen(Qt::NoPen);
  for (const Shape& s : shapes) {
    painter.setBrush(s.color);
    painter.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
  }
  painter.setBrush(colors.badge);
  painter.drawEllipse(QPointF(110, 61), 11, 11);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(110, 56), QPointF(110, 66));
  painter.drawLine(QPointF(105, 61), QPointF(115, 61));
  painter.restore();
}

QPainterPath wavePath(const QRectF& box) {
  static constexpr double kLevels[] = {0.55, 0.48, 0.58, 0.40, 0.46, 0.34, 0.42, 0.30};
  const double w = box.width(), h = box.height();
  QPainterPath path(QPointF(0, 0.62 * h));
  double previous = 0.62;
  for (int i = 0; i < 8; ++i) {
    const double middle = (i + 0.5) * w / 8;
    path.cubicTo(QPointF(middle, previous * h), QPointF(middle, kLevels[i] * h), QPointF((i + 1) * w / 8, kLevels[i] * h));
    previous = kLevels[i];
  }
  path.lineTo(w, h);
  path.lineTo(0, h);
  path.closeSubpath();
  return path.translated(box.topLeft());
}

double scanRingOpacity(double value, bool missed, bool reducedMotion) {
  if (missed) return 1;
  if (reducedMotion) return 0;
  const double x = 630 * value;
  if (x <= 0 || x >= 630) return 0;
  if (x < 80) return easeOutCubic(x / 80);
  if (x < 330) return 1;
  return 1 - easeOutCubic((x - 330) / 300);
}

void paintScanRing(QPainter& painter, const QRectF& box, const QColor& color, double opacity) {
  if (opacity <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(scaledAlpha(color, opacity), 2));
  painter.setBrush(Qt::NoBrush);
  const QRectF ring = box.adjusted(1, 1, -1, -1);
  painter.drawRoundedRect(ring, box.height() / 2, box.height() / 2);
  painter.restore();
}

}  // namespace tovra::app::ui
