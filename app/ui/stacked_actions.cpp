#include "app/ui/stacked_actions.h"

#include <QFontMetricsF>
#include <QWidget>

#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {

double TovraStackedActions::height(int actions, double captionHeight, bool hasPrimary, double primaryHeight) {
  double total = 0;
  if (actions > 0) total = captionHeight + actions * kActionHeight + (actions - 1) * kActionGap;
  if (hasPrimary) total += primaryHeight + (actions > 0 ? kPrimaryGap : 0);
  return total;
}

double TovraStackedActions::captionHeight(const QWidget* context) {
  QFont font = tovraType(context).px(10.5).withWeight(600).font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.735);
  if (context) font = font.resolve(context->font());
  // One line of the caption: its line height, whatever the text.
  return QFontMetricsF(font).height() + 16;
}

double TovraStackedActions::heightFor(const QWidget* context, int actions, bool caption, bool hasPrimary,
                                      double primaryHeight) {
  return height(actions, caption ? captionHeight(context) : 0, hasPrimary, primaryHeight);
}

bool TovraStackedActions::fitsPinnedHeight(double stackHeight, double available) {
  return stackHeight <= available / 2;  // false for a height that is not a number
}

bool TovraStackedActions::fitsPinned(const QWidget* context, int actions, double available, bool hasPrimary,
                                     double primaryHeight) {
  return fitsPinnedHeight(heightFor(context, actions, true, hasPrimary, primaryHeight), available);
}

}  // namespace tovra::app::ui
