#include "app/ui/pictures/painters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/ui/typography.h"

namespace tovra::app::ui {
namespace {

QImage paintTemplate(const ProductPictureTemplate& art, bool dark, const QString& initials) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintPictureTemplate(p, QRectF(0, 0, 96, 96), art, QColor(0x2a, 0x6f, 0x4e), Qt::black, dark, initials,
                       TovraFontFace::byId("outfit")->font(19, 700));
  return image;
}

TEST(PictureTemplate, LayersFollowTheCanvas) {
  struct Case {
    PictureLayerRole role;
    double light, dark;
  } cases[] = {{PictureLayerRole::shadow, 0.10, 0},
               {PictureLayerRole::top, 0.30, 0.80},
               {PictureLayerRole::left, 0.52, 0.55},
               {PictureLayerRole::right, 0.74, 0.34},
               {PictureLayerRole::tape, 0.60, 0.50}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(pictureLayerOpacity(c.role, false), c.light);
    EXPECT_DOUBLE_EQ(pictureLayerOpacity(c.role, true), c.dark);
  }
  // The shadow ellipse (below the box, around (48, 87)) shows only on a light canvas.
  EXPECT_GT(qAlpha(paintTemplate(ProductPictureTemplate::box(), false, {}).pixel(48, 88)), 0);
  EXPECT_EQ(qAlpha(paintTemplate(ProductPictureTemplate::box(), true, {}).pixel(48, 88)), 0);
  // Initials on the box's left face: white on a light canvas, near black on a dark one.
  const QImage light = paintTemplate(ProductPictureTemplate::box(), false, "RB");
  const QImage blank = paintTemplate(ProductPictureTemplate::box(), false, {});
  EXPECT_NE(light, blank);
  const QImage plate = paintTemplate(ProductPictureTemplate::plate(), false, {});
  EXPECT_GT(qAlpha(plate.pixel(48, 60)), 0);  // the dome
  EXPECT_EQ(qAlpha(plate.pixel(4, 30)), 0);
}

TEST(ScanRing, FlashesHoldsAndFades) {
  struct Case {
    double ms;
    bool missed, reduced;
    double opacity;
  } cases[] = {
      {0, false, false, 0},    {40, false, false, 0.875}, {80, false, false, 1}, {200, false, false, 1},
      {630, false, false, 0},  {200, false, true, 0},     {0, true, false, 1},   {900, true, true, 1},
      {480, false, false, 1 - 0.875},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(scanRingOpacity(c.ms / 630, c.missed, c.reduced), c.opacity, 1e-9) << c.ms;
  }
}

TEST(Wave, RisesFromLeftToRightInsideItsBox) {
  const QPainterPath wave = wavePath(QRectF(10, 20, 160, 100));
  EXPECT_EQ(wave.boundingRect().bottom(), 120);
  EXPECT_NEAR(wave.pointAtPercent(0).y(), 20 + 62, 1e-9);
  EXPECT_TRUE(wave.contains(QPointF(160, 115)));
  EXPECT_FALSE(wave.contains(QPointF(15, 40)));
}

}  // namespace
}  // namespace tovra::app::ui
