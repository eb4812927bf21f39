#pragma once
// Vector drawings the kit paints in code: the default product picture (a
// tinted box or plate with the product's initials), the empty-list picture,
// the wave behind a chart placeholder and the scan ring of the till's search
// field. Each is a plain function of its inputs; the caller repaints when an
// input changes.
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace tovra::app::ui {

enum class PictureLayerRole { shadow, top, left, right, tape };

struct PictureLayer {
  PictureLayerRole role;
  // SVG path data in a 96 × 96 design box, y downward.
  QString outline;
};

// Where the initials sit in the design box: the horizontal centre and the
// baseline; the design font size; a vertical shear of `skewDegrees` about
// the origin (0: none).
struct PictureInitials {
  double x = 0, baseline = 0, size = 19, skewDegrees = 0, originX = 0, originY = 0;
};

struct ProductPictureTemplate {
  QString id;
  std::vector<PictureLayer> layers;  // drawn in this order
  PictureInitials initials;

  // The box ("general.box") and the covered plate ("general.plate").
  static const ProductPictureTemplate& box();
  static const ProductPictureTemplate& plate();
};

// Paints the template scaled to the shorter side of `box` (from its top-left
// corner): each layer filled in the art colour (the shadow in the base
// colour) at the opacity its role has on a light or a dark canvas, then the
// initials in `font`, when not empty.
void paintPictureTemplate(QPainter& painter, const QRectF& box, const ProductPictureTemplate& art,
                          const QColor& artColor, const QColor& baseColor, bool dark, const QString& initials,
                          const QFont& font);

// The opacity of a layer role on a light or dark canvas (0: not drawn).
double pictureLayerOpacity(PictureLayerRole role, bool dark);

// Two stacked record cards and a plus badge, at the design size 132 × 84
// from `origin`; it does not scale.
struct EmptyListColors {
  QColor card, icon, ink, badge;
};
inline constexpr QSizeF kEmptyListPictureSize{132, 84};
void paintEmptyListPicture(QPainter& painter, QPointF origin, const EmptyListColors& colors);

// A soft, slowly rising line-chart silhouette filling the lower part of `box`.
QPainterPath wavePath(const QRectF& box);

// The scan ring's opacity: 1 while a scan is missed; else none under reduced
// motion; else, `value` being the ring animation's 0..1 over 630 ms, a flash
// in over 80 ms, held until 330 ms and faded out by 630 ms.
double scanRingOpacity(double value, bool missed, bool reducedMotion);
// Strokes the ring (2 px, inset 1 px, pill corners) at that opacity.
void paintScanRing(QPainter& painter, const QRectF& box, const QColor& color, double opacity);

}  // namespace tovra::app::ui
