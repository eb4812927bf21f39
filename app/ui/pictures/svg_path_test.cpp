#include "app/ui/pictures/svg_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tovra::app::ui {
namespace {

// Writes each command as "M x y", "L x y", "C x y x y x y" or "Z", with
// coordinates rounded to two decimals.
class Recorder : public SvgPathSink {
 public:
  void moveTo(QPointF p) override { add("M", {p}); }
  void lineTo(QPointF p) override { add("L", {p}); }
  void cubicTo(QPointF a, QPointF b, QPointF c) override { add("C", {a, b, c}); }
  void close() override { out.push_back("Z"); }
  std::vector<std::string> out;

 private:
  void add(const char* op, std::initializer_list<QPointF> points) {
    std::string s = op;
    for (const QPointF& p : points) {
      for (double v : {p.x(), p.y()}) {
        double r = std::round(v * 100) / 100;
        if (r == 0) r = 0;  // no "-0"
        char buf[32];
        std::snprintf(buf, sizeof buf, " %g", r);
        s += buf;
      }
    }
    out.push_back(s);
  }
};

using Commands = std::vector<std::string>;

TEST(SvgPath, ReadsEveryCommandAndForm) {
  struct Case {
    const char* data;
    Commands want;
  } cases[] = {
      {"M1 2L3 4z", {"M 1 2", "L 3 4", "Z"}},
      {"m1 2l3 4", {"M 1 2", "L 4 6"}},
      // Implicit repeats: pairs after a move are lines, relative after m.
      {"M1 1 2 2 3 3", {"M 1 1", "L 2 2", "L 3 3"}},
      {"m1 1 2 2 3 3", {"M 1 1", "L 3 3", "L 6 6"}},
      {"M0 0L1 1 2 2", {"M 0 0", "L 1 1", "L 2 2"}},
      // Horizontal and vertical lines, both forms, with repeats.
      {"M5 5H10V20h-2v-3", {"M 5 5", "L 10 5", "L 10 20", "L 8 20", "L 8 17"}},
      {"M0 0h1 1v2 2", {"M 0 0", "L 1 0", "L 2 0", "L 2 2", "L 2 4"}},
      // Cubics, relative, repeated, and the smooth form mirroring the last control.
      {"M0 0C1 2 3 4 5 6", {"M 0 0", "C 1 2 3 4 5 6"}},
      {"M10 10c1 2 3 4 5 6 1 1 2 2 3 3", {"M 10 10", "C 11 12 13 14 15 16", "C 16 17 17 18 18 19"}},
      {"M0 0C0 1 2 3 4 4S8 6 8 8", {"M 0 0", "C 0 1 2 3 4 4", "C 6 5 8 6 8 8"}},
      {"M0 0S2 2 4 0", {"M 0 0", "C 0 0 2 2 4 0"}},
      // A quadratic is the equal cubic.
      {"M0 0Q3 3 6 0", {"M 0 0", "C 2 2 4 2 6 0"}},
      {"M0 0q3 3 6 0t6 0", {"M 0 0", "C 2 2 4 2 6 0", "C 8 -2 10 -2 12 0"}},
      // Number forms: exponent, signs as separators, ".5.5", commas.
      {"M1e1,-2E0-3.5.5", {"M 10 -2", "L -3.5 0.5"}},
      {"M+1 +2", {"M 1 2"}},
      // Close returns to the start of the sub-path for later relative commands.
      {"M10 10l5 0zl1 1", {"M 10 10", "L 15 10", "Z", "L 11 11"}},
      // Arc with a zero radius is a line; equal end points draw nothing.
      {"M0 0A0 5 0 0 1 10 0", {"M 0 0", "L 10 0"}},
      {"M3 3a5 5 0 0 1 0 0", {"M 3 3"}},
      // A half circle of radius 10, swept clockwise (y down): two quarter cubics via (10, -10).
      {"M0 0A10 10 0 0 1 20 0", {"M 0 0", "C 0 -5.52 4.48 -10 10 -10", "C 15.52 -10 20 -5.52 20 0"}},
      // The same as relative, with flags written without separators.
      {"M0 0a10 10 0 0120 0", {"M 0 0", "C 0 -5.52 4.48 -10 10 -10", "C 15.52 -10 20 -5.52 20 0"}},
      // Counter-clockwise sweep goes below.
      {"M0 0A10 10 0 0 0 20 0", {"M 0 0", "C 0 5.52 4.48 10 10 10", "C 15.52 10 20 5.52 20 0"}},
      // Radii too small to span the chord are scaled up (here to 10).
      {"M0 0A1 1 0 0 1 20 0", {"M 0 0", "C 0 -5.52 4.48 -10 10 -10", "C 15.52 -10 20 -5.52 20 0"}},
  };
  for (const auto& c : cases) {
    Recorder r;
    EXPECT_TRUE(readSvgPath(c.data, r)) << c.data;
    EXPECT_EQ(r.out, c.want) << c.data;
  }
}

TEST(SvgPath, RefusesMalformedDataKeepingWhatWasRead) {
  struct Case {
    const char* data;
    Commands before;
  } cases[] = {
      {"L1 1", {}},             // no move first
      {"M1 1L2", {"M 1 1"}},    // a number missing
      {"M1 1X2 2", {"M 1 1"}},  // unknown command
      {"M1 1z 2 2", {"M 1 1", "Z"}},
      {"M1 1A5 5 0 2 1 3 3", {"M 1 1"}},  // a flag that is not 0 or 1
      {"M1 1L.", {"M 1 1"}},
      {"12", {}},
  };
  for (const auto& c : cases) {
    Recorder r;
    EXPECT_FALSE(readSvgPath(c.data, r)) << c.data;
    EXPECT_EQ(r.out, c.before) << c.data;
  }
  EXPECT_TRUE(svgPathFromData("M1 1L2").isEmpty());
  Recorder empty;
  EXPECT_TRUE(readSvgPath("  ", empty));
}

TEST(SvgPath, PictureOutlinesWithArcsAndLinesHaveTheirShape) {
  // The plate's shadow: a full ellipse of two arcs, centred on (48, 84.5).
  const QPainterPath shadow = svgPathFromData("M48 83.5a30 3.5 0 1 0 0 7a30 3.5 0 1 0 0-7z");
  const QRectF box = shadow.boundingRect();
  EXPECT_NEAR(box.left(), 18, 0.05);
  EXPECT_NEAR(box.right(), 78, 0.05);
  EXPECT_NEAR(box.top(), 83.5, 0.05);
  EXPECT_NEAR(box.bottom(), 90.5, 0.05);
  EXPECT_TRUE(shadow.contains(QPointF(48, 87)));
  // The plate's rim uses V and arcs.
  const QPainterPath rim =
      svgPathFromData("M16 73V67.2A42 9 0 0 0 6 73A42 9 0 0 0 90 73A42 9 0 0 0 80 67.2V73z");
  EXPECT_FALSE(rim.isEmpty());
  EXPECT_NEAR(rim.boundingRect().left(), 6, 0.05);
  EXPECT_NEAR(rim.boundingRect().right(), 90, 0.05);
  // Cached paths are read once and equal the uncached reading.
  const QString text = "M43.5 26a4.5 4 0 0 1 9 0z";
  EXPECT_EQ(&cachedSvgPath(text), &cachedSvgPath(text));
  EXPECT_EQ(cachedSvgPath(text), svgPathFromData(text.toStdString()));
}

}  // namespace
}  // namespace tovra::app::ui
