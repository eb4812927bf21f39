#pragma once
// Captions of printed documents, statements and receipts, written in English
// where they are used and translated at print time through the shared label
// map (app/ui/l10n/label_map.h). A caption the map does not know comes back
// exactly as passed.
#include <QString>
#include <functional>
#include <memory>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::features::printing {

// Case-sensitive, translated for every catalogue kind (the English catalogue
// gets the row's English text).
QString printLabel(const ui::TovraLocalizations& catalogue, const QString& text);
// printLabel bound to one catalogue, as the document renderer's translate.
std::function<QString(const QString&)> printLabelFunction(
    std::shared_ptr<const ui::TovraLocalizations> catalogue);

}  // namespace tovra::app::features::printing
