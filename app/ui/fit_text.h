#pragma once
// Short forms of figures for narrow places: the largest figure inside a text
// written compactly with a unit (TSh 12,345,678 -> TSh 12.3M), two short
// forms kept apart, whether a text is one stand-alone figure, and the width
// of a text on one line. These never add or remove text around the figure
// they replace.
//
// A figure is an optional minus sign, ASCII digits with comma groups and
// optional decimals ("-?\d[\d,]*(?:\.\d+)?").
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace tovra::app::ui {

// The short text of a number with `digits` significant digits and the
// units k, M and B: 1234 -> "1.23k", 999950 -> "1M", 2.5e12 -> "2,500B",
// 0.0004 -> "<0.001". Infinite and NaN values give "Infinity", "-Infinity"
// and "NaN".
QString tovraShortNumber(double value, int digits = 3);

// The text with its largest figure (the first of equal ones) replaced by its
// short form; none when the text holds no figure of magnitude 1000 or more.
std::optional<QString> tovraShortFigure(const QString& text, int digits = 3);

// A short form of A that differs from B's short form, for two figures shown
// side by side: the fewest digits (3 to 6) that tell them apart; A unchanged
// when even 6 do not; none when A needs no shortening.
std::optional<QString> tovraShortFigureApart(const QString& a, const QString& b);

// Whether the text holds exactly one figure that stands alone: not glued to a
// letter or digit before it (INV-0042, A12), and with commas or fewer than 8
// integer digits (so phone numbers, barcodes and document numbers are not
// figures).
bool tovraIsFigure(const QString& text);

// The width in logical pixels of the text on one line, in the view's font
// with `font`'s set attributes laid over it.
double tovraTextWidth(const QWidget* context, const QString& text, const QFont& font);

}  // namespace tovra::app::ui
