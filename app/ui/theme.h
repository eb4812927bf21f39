#pragma once
// The compact colour tokens of the theme (light and dark sets), the width
// breakpoints and the access to the tokens in force for a widget.
//
// Views take every colour from these tokens (or from the theme built from
// them, tovra_theme.h); literal colours live only in the token sets and a
// few fixed overlays.

#include <QColor>

class QObject;
class QWidget;

namespace tovra::app::ui {

struct TovraCompactTokens {
  QColor canvas, surface, sunken, ink, inkSoft, inkFaint, hairline, accent, good, accentWash, inkWash, accentInk,
      goodWash, danger, dangerWash, wait, waitWash;

  static const TovraCompactTokens& light();
  static const TovraCompactTokens& dark();
  static const TovraCompactTokens& of(bool dark) { return dark ? TovraCompactTokens::dark() : light(); }

  friend bool operator==(const TovraCompactTokens&, const TovraCompactTokens&) = default;

  // Every colour blended linearly (channels and alpha) by t from this set
  // towards `other`; none: this set.
  TovraCompactTokens lerp(const TovraCompactTokens* other, double t) const;

  // A canvas whose relative luminance is 0.2 or more (or not a number) is
  // light.
  bool isDark() const;
  QColor scrim() const;
  QColor fill() const;    // ink on a light canvas, white on a dark one
  QColor onFill() const;  // surface on a light canvas, canvas on a dark one
  QColor waitInk() const;
  // `wait` at alpha 0.17, whatever the canvas.
  QColor waitTint() const;
  // A soft fill on a filled, inverted surface.
  QColor onFillSoft() const;
};

// The relative luminance of an sRGB colour (0 black .. 1 white).
double relativeLuminance(const QColor& color);
// The colour with its alpha channel set to a fraction (0..1).
QColor withAlpha(const QColor& color, double fraction);
// The colour a fraction t (0..1) of the way from a to b, alpha included.
QColor blend(const QColor& a, const QColor& b, double t);

enum class TovraBreakpoint { compact, medium, expanded };
TovraBreakpoint breakpointForWidth(double logicalWidth);
// Phone width: below 600 logical pixels.
bool isCompactWidth(double logicalWidth);
// The breakpoint of a view's width (only the width counts, never the height).
TovraBreakpoint breakpointOf(const QWidget* view);

// Installs a token set on a widget tree (as a rule the window); every widget
// below reads it through compactTokens. applyTovraTheme (tovra_theme.h)
// installs the theme's set.
void installCompactTokens(QObject* scope, const TovraCompactTokens& tokens);
void installCompactTokens(QObject* scope, bool dark);
// The nearest installed set; without one, the built-in dark set when the
// context is a widget whose palette is dark, else the light set.
const TovraCompactTokens& compactTokens(const QObject* context);

}  // namespace tovra::app::ui
