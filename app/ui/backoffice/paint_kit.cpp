#include "app/ui/backoffice/paint_kit.h"

#include "app/ui/tovra_theme.h"
#include "app/ui/typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tovra::app::ui {

void paintLineIcon(QPainter& painter, const QRectF& box, TovraLineIcon icon, double size, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, std::max(1.2, size / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  const double h = size / 2;
  // Glyphs are drawn in a unit square of side `size` around the centre.
  auto at = [&](double x, double y) { return QPointF(c.x() + x * h, c.y() + y * h); };
  QPainterPath path;
  switch (icon) {
    case TovraLineIcon::chevronRight:
      path.moveTo(at(-0.25, -0.55));
      path.lineTo(at(0.3, 0));
      path.lineTo(at(-0.25, 0.55));
      break;
    case TovraLineIcon::chevronDown:
      path.moveTo(at(-0.55, -0.25));
      path.lineTo(at(0, 0.3));
      path.lineTo(at(0.55, -0.25));
      break;
    case TovraLineIcon::check:
      path.moveTo(at(-0.65, 0.05));
      path.lineTo(at(-0.2, 0.5));
      path.lineTo(at(0.65, -0.45));
      break;
    case TovraLineIcon::cross:
      path.moveTo(at(-0.5, -0.5));
      path.lineTo(at(0.5, 0.5));
      path.moveTo(at(0.5, -0.5));
      path.lineTo(at(-0.5, 0.5));
      break;
    case TovraLineIcon::plus:
      path.moveTo(at(0, -0.65));
      path.lineTo(at(0, 0.65));
      path.moveTo(at(-0.65, 0));
      path.lineTo(at(0.65, 0));
      break;
    case TovraLineIcon::arrowRight:
      path.moveTo(at(-0.7, 0));
      path.lineTo(at(0.7, 0));
      path.moveTo(at(0.2, -0.5));
      path.lineTo(at(0.7, 0));
      path.lineTo(at(0.2, 0.5));
      break;
    case TovraLineIcon::search:
      path.addEllipse(at(-0.15, -0.15), 0.55 * h, 0.55 * h);
      path.moveTo(at(0.27, 0.27));
      path.lineTo(at(0.75, 0.75));
      break;
    case TovraLineIcon::info:
      path.addEllipse(c, 0.8 * h, 0.8 * h);
      path.moveTo(at(0, -0.05));
      path.lineTo(at(0, 0.4));
      path.moveTo(at(0, -0.38));
      path.lineTo(at(0, -0.36));
      break;
    case TovraLineIcon::warning:
      path.moveTo(at(0, -0.8));
      path.lineTo(at(0.8, 0.65));
      path.lineTo(at(-0.8, 0.65));
      path.closeSubpath();
      path.moveTo(at(0, -0.25));
      path.lineTo(at(0, 0.15));
      path.moveTo(at(0, 0.38));
      path.lineTo(at(0, 0.4));
      break;
  }
  painter.drawPath(path);
  painter.restore();
}

TovraLineIcon lineIconNamed(const QString& name) {
  static const std::pair<const char*, TovraLineIcon> names[] = {
      {"chevron", TovraLineIcon::chevronRight}, {"chevronDown", TovraLineIcon::chevronDown},
      {"check", TovraLineIcon::check},          {"done", TovraLineIcon::check},
      {"close", TovraLineIcon::cross},          {"cross", TovraLineIcon::cross},
      {"add", TovraLineIcon::plus},             {"plus", TovraLineIcon::plus},
      {"arrow", TovraLineIcon::arrowRight},     {"search", TovraLineIcon::search},
      {"warning", TovraLineIcon::warning},      {"failed", TovraLineIcon::warning}};
  for (const auto& [key, icon] : names) {
    if (name == QLatin1String(key)) return icon;
  }
  return TovraLineIcon::info;
}

void paintTextLine(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, const QString& text,
                   Qt::Alignment align) {
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  const QFontMetricsF metrics(font);
  painter.drawText(box, int(align | Qt::TextSingleLine), metrics.elidedText(text, Qt::ElideRight, box.width()));
  painter.restore();
}

QFont pxFont(const QObject* context, double designPx, int weight) {
  QFont f = tovraType(context).px(designPx).font;
  f.setWeight(QFont::Weight(weight));
  return f;
}

QFont tabularPxFont(const QObject* context, double designPx, int weight) {
  const double size = tovraType(context).px(designPx).px();
  return TovraFontFace::byId("outfit-tabular")->font(size, weight);
}

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

}  // namespace tovra::app::ui
