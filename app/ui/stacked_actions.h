#pragma once
// The sizing of a vertical stack of action buttons: an optional caption, the
// actions as 44-pixel buttons 8 apart, then 12 pixels and the primary view.
// Document screens at least 980 wide ask fitsPinned with the height of their
// side column: when it answers true the captioned stack stands there above
// the pinned primary action, otherwise only the primary is pinned.
class QWidget;

namespace tovra::app::ui {

struct TovraStackedActions {
  static constexpr double kActionHeight = 44;
  static constexpr double kActionGap = 8;
  static constexpr double kPrimaryGap = 12;

  // The stack's height for `actions` buttons, with `captionHeight` (0: no
  // caption) and, when `hasPrimary`, the primary view's height.
  static double height(int actions, double captionHeight, bool hasPrimary = true, double primaryHeight = 56);
  // The same, with the caption's height measured in the view's style.
  static double heightFor(const QWidget* context, int actions, bool caption, bool hasPrimary = true,
                          double primaryHeight = 56);
  // Whether the captioned stack takes at most half of `available` (a height
  // that is not a number does not fit).
  static bool fitsPinned(const QWidget* context, int actions, double available, bool hasPrimary = true,
                         double primaryHeight = 56);
  static bool fitsPinnedHeight(double stackHeight, double available);
  // The line height of the caption's style (px 10.5, weight 600, letter
  // spacing 0.735) plus 16.
  static double captionHeight(const QWidget* context);
};

}  // namespace tovra::app::ui
