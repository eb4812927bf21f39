#pragma once
// Labels and help texts of import target fields, and the review counts,
// written in English where they are used and translated at display time
// through the shared label map (app/ui/l10n/label_map.h). English catalogues
// keep the text; a text the map does not know comes back exactly as passed.
#include <QString>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::features::import_data {

QString importFieldLabel(const ui::TovraLocalizations& catalogue, const QString& text);

}  // namespace tovra::app::features::import_data
