#pragma once

#include <QString>

namespace tovra::app::ui {

class TovraLocalizations;

// The default texts of the UI kit's own parts (empty states, date pickers,
// the scan and add buttons), compared exactly; an unknown text comes back
// unchanged.
QString uiDefault(const TovraLocalizations& catalogue, const QString& text);

}  // namespace tovra::app::ui
