#pragma once
// Reads SVG path data (the "d" text of a path) into drawing commands.
//
// Every command of the path-data grammar is read: move, line, horizontal and
// vertical line, cubic and smooth cubic, quadratic and smooth quadratic,
// elliptical arc and close, each in its absolute (upper-case) and relative
// (lower-case) form, with implicit repeats (further coordinate groups after a
// command repeat it; after a move they are lines). The sink receives only
// absolute move, line, cubic and close: horizontal and vertical lines become
// lines, quadratics become the equal cubics, and an arc becomes one cubic per
// quarter turn or less (a zero radius makes it a line, equal end points make
// it nothing).
//
// Malformed data (an unknown command, a number missing or unreadable, data
// before the first move) stops the reading: the commands read so far have
// been given to the sink and the result is false.
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <string_view>

namespace tovra::app::ui {

class SvgPathSink {
 public:
  virtual ~SvgPathSink() = default;
  virtual void moveTo(QPointF p) = 0;
  virtual void lineTo(QPointF p) = 0;
  virtual void cubicTo(QPointF c1, QPointF c2, QPointF end) = 0;
  virtual void close() = 0;
};

// True when the whole text was read.
bool readSvgPath(std::string_view data, SvgPathSink& sink);

// The path of the data; an empty path when the data is malformed.
QPainterPath svgPathFromData(std::string_view data);

// The path of the data, read once per distinct text for the life of the
// process and kept (GUI thread only).
const QPainterPath& cachedSvgPath(const QString& data);

}  // namespace tovra::app::ui
