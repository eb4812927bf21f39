#pragma once
// The scope that tells the views below a widget that they stand on a raised
// card (the `surface` colour) rather than on the page, so that their fills
// take `sunken` instead of `surface`. Cards, record lists and avatar rows set
// it on their content.
#include <QColor>

class QWidget;
class QObject;

namespace tovra::app::ui {

struct TovraOnSurface {
  // Marks (or unmarks) `scope` and everything below it; repaints the scope
  // only when the flag changes.
  static void set(QWidget* scope, bool onSurface = true);
  // The flag of the nearest marked scope; false when there is none.
  static bool of(const QObject* context);
};

// The fill of a secondary field: `sunken` on a raised surface, else `surface`.
QColor tovraSecondaryFill(const QObject* context);

}  // namespace tovra::app::ui
