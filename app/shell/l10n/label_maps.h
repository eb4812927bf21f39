#pragma once

// Captions written in English where they are used, translated at display
// time: settings sections, cloud monitor captions, and the names of roles,
// features and permissions. A text a map does not know comes back exactly as
// passed, so callers may hand any text (a user's own name, a field the
// server added later).

#include <QString>
#include <optional>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

using ui::TovraLocalizations;

// Settings section names and descriptions; English catalogues keep the text.
QString settingsLabel(const TovraLocalizations& catalogue, const QString& text);

// Field names, column heads and section titles of the cloud monitor.
QString cloudLabel(const TovraLocalizations& catalogue, const QString& text);

// Names and descriptions of roles, features and permissions; compared in
// lower case (not trimmed).
QString accessLabel(const TovraLocalizations& catalogue, const QString& text);

// What the role catalogue knows of a role.
struct RoleLabelSource {
  QString name;
  bool builtIn = false;
};

// The name to show for a role id: the id itself when the role is unknown
// (deleted since), a built-in role's name through accessLabel, a role that
// users made under the name they gave it.
QString localizedLabelFor(const QString& roleId, const std::optional<RoleLabelSource>& role,
                          const TovraLocalizations& catalogue);

}  // namespace tovra::app::shell
