#pragma once
// The compact colour tokens of the theme (light and dark sets), the width
// breakpoints and the access to the tokens in force for a widget.

#include <QColor>

class QObject;
class QWidget;

namespace tovra::app::ui {

struct TovraCompactTokens {
  QColor canvas, surface, sunken, ink, inkSoft, inkFaint, hairline, accent, good, accentWash, inkWash, accentInk,
      goodWash, danger, dangerWash, wait, waitWash;

  static const TovraCompactTokens& light();
  static const TovraCompactTokens& dark();

  // A canvas whose relative luminance is 0.2 or more (or not a number) is
  // light.
  bool isDark() const;
  QColor scrim() const;
  QColor fill() const;    // ink on a light canvas, white on a dark one
  QColor onFill() const;  // surface on a light canvas, canvas on a dark one
  QColor waitInk() const;
};

// The relative luminance of an sRGB colour (0 black .. 1 white).
double relativeLuminance(const QColor& color);
// The colour with its alpha channel set to a fraction (0..1).
QColor withAlpha(const QColor& color, double fraction);

enum class TovraBreakpoint { compact, medium, expanded };
TovraBreakpoint breakpointForWidth(double logicalWidth);
// Phone width: below 600 logical pixels.
bool isCompactWidth(double logicalWidth);

// Installs a token set on a widget tree (as a rule the window); every widget
// below reads it through compactTokens. Without one the light set applies.
void installCompactTokens(QObject* scope, bool dark);
const TovraCompactTokens& compactTokens(const QObject* context);

}  // namespace tovra::app::ui
