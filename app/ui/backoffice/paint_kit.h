#pragma once
// What the back-office components share when they paint: the few line
// glyphs they draw (chevrons, check, cross, plus, arrow, search, info),
// stroked so that they take any colour and size without an icon font, and
// one-line text with an ellipsis.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QObject;
class QPainter;

namespace tovra::app::ui {

enum class TovraLineIcon { chevronRight, chevronDown, check, cross, plus, arrowRight, search, info, warning };

// Draws the glyph centred in `box` at `size` logical pixels.
void paintLineIcon(QPainter& painter, const QRectF& box, TovraLineIcon icon, double size, const QColor& color);

// The glyph for a name used by callers ("check", "info", "close" ...); an
// unknown name gives the information glyph.
TovraLineIcon lineIconNamed(const QString& name);

// A `px` size (designed against a 13-pixel interface) of the interface
// face at a weight, and the same size in the face with tabular figures (for
// amounts that must line up or change in place).
QFont pxFont(const QObject* context, double designPx, int weight = 400);
QFont tabularPxFont(const QObject* context, double designPx, int weight = 400);

// One line of text in `box`, cut with an ellipsis when it does not fit.
void paintTextLine(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, const QString& text,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The width of one line of text in logical pixels.
double textWidth(const QFont& font, const QString& text);

}  // namespace tovra::app::ui
