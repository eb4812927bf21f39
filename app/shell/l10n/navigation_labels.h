#pragma once

// The names users find the app's parts by (page titles, menu sections and
// entries, their one-line descriptions, home attention captions, palette
// commands) are written once, in English; navigationLabel gives the name in
// the catalogue's language.

#include <QString>
#include <memory>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

struct TovraPage;
using ui::TovraLocalizations;

// The catalogue to label with: the given one, else the English catalogue.
const TovraLocalizations& catalogueOrEnglish(const std::shared_ptr<const TovraLocalizations>& catalogue);

// The name to show for an English name: unchanged for an English catalogue;
// otherwise looked up in lower case (nothing trimmed), and unchanged when the
// table does not know it. Never fails.
QString navigationLabel(const TovraLocalizations& catalogue, const QString& englishName);

// The title to show for a page: its navigation label when the page is
// registered, else its title unchanged.
QString localizedLabel(const TovraPage& page, const TovraLocalizations& catalogue);

}  // namespace tovra::app::shell
