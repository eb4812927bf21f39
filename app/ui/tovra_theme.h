#pragma once
// The app's light and dark theme: the base kit's 26 colours and six text
// sizes filled from the compact tokens and the user's typography, the
// toolkit's text roles, the floating message bar's look, and the palette and
// font the widgets get. Themes are immutable values; the root view builds a
// new one whenever the typography or the theme mode changes and applies it to
// the window with applyTovraTheme.
#include <QColor>
#include <QPalette>
#include <array>
#include <memory>

#include "app/ui/theme.h"
#include "app/ui/typography.h"

class QWidget;

namespace tovra::app::ui {

// The base component kit's colour set, in the kit's order.
struct TovraKitColors {
  QColor background, foreground, card, cardForeground, popover, popoverForeground, primary, primaryForeground,
      secondary, secondaryForeground, muted, mutedForeground, accent, accentForeground, destructive,
      destructiveForeground, textOnDestructive, info, infoForeground, success, successForeground, warning,
      warningForeground, border, input, ring;

  // The kit's colours from a token set; `dark` says the set is the built-in dark one.
  static TovraKitColors fromTokens(const TovraCompactTokens& tokens, bool dark);
};

// The kit's defaults the app keeps.
struct TovraKitShape {
  static constexpr std::array<double, 5> radii{6, 8, 10, 14, 16};
  static constexpr double spacing = 4;
};

// The toolkit's nine text roles.
enum class TovraTextRole {
  largeTitle,
  mediumTitle,
  smallTitle,
  largeBody,
  mediumBody,
  smallBody,
  largeLabel,
  mediumLabel,
  smallLabel,
};

// The app-wide floating message bar, drawn like a toast: a navy pill with
// white text on the light theme, a white pill with near-black text on the dark.
struct TovraMessageBarStyle {
  QColor background, actionText, closeIcon, contentColor;
  TovraTextStyle content;
  double elevation = 6;
  double width = 420;
};

struct TovraTheme {
  bool darkMode = false;
  TovraCompactTokens tokens;
  TovraTypographyTheme type;
  TovraKitColors kit;
  // The kit's six text sizes: three of the interface style, three of the
  // title role's own style (its weight, line box size + 6).
  std::array<TovraTextStyle, 6> kitText;

  static TovraTheme light(const TovraTypography& typography);
  static TovraTheme dark(const TovraTypography& typography);
  static TovraTheme of(bool dark, const TovraTypography& typography) {
    return dark ? TovraTheme::dark(typography) : light(typography);
  }

  struct RoleStyle {
    TovraTextStyle style;
    QColor color;
  };
  RoleStyle textRole(TovraTextRole role) const;
  TovraMessageBarStyle messageBar() const;
  // What the toolkit's widgets draw with.
  QPalette palette() const;
};

// Gives a widget tree (as a rule the window) the theme: its palette, the
// interface font, and the tokens, typography theme and theme for every view
// below to read.
void applyTovraTheme(QWidget* scope, const TovraTheme& theme);

// The nearest applied theme, or null.
const TovraTheme* tovraTheme(const QObject* context);
// The nearest applied typography theme, else the standard one.
const TovraTypographyTheme& tovraType(const QObject* context);

}  // namespace tovra::app::ui
