#pragma once

#include <QString>

namespace tovra::app::ui {

class TovraLocalizations;

// The display word of a document or record status as stored ("paid",
// "pending_payment", "Partially-Paid"): compared trimmed, in lower case, with
// every run of '_' and '-' made one blank. English gets the capitalised word,
// Swahili its own; a status the map does not know comes back as passed.
QString statusLabel(const TovraLocalizations& catalogue, const QString& status);

}  // namespace tovra::app::ui
