#pragma once
// Test stand-in for the palette's native calls, doing what the native core
// documents: the slug command id, the all-terms substring filter, the
// shortcut table and its display text. Installed for the life of the object.

#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include "app/shell/command_palette_commands.h"

namespace tovra::app::shell::testing {

inline std::string slugOf(const std::string& label) {
  std::string slug;
  bool gap = false;
  for (char c : label) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      if (gap && !slug.empty()) slug += '-';
      slug += lower;
      gap = false;
    } else {
      gap = true;
    }
  }
  return slug;
}

class FakePaletteNative {
 public:
  FakePaletteNative() {
    PaletteNative native;
    native.menuCommandId = [](const std::string& prefix, const std::string& item) {
      return prefix + ":" + slugOf(item);
    };
    native.filterIndices = [this](const std::vector<bridge::DomainPaletteCommand>& commands, const std::string& query) {
      ++filterCalls;
      lastQuery = query;
      const QStringList terms = QString::fromStdString(query).trimmed().toLower().split(
          QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      std::vector<std::int64_t> indices;
      for (std::size_t i = 0; i < commands.size(); ++i) {
        const QString text = QString::fromStdString(commands[i].searchText);
        bool all = true;
        for (const QString& term : terms) all = all && text.contains(term);
        if (all) indices.push_back(static_cast<std::int64_t>(i));
      }
      return indices;
    };
    native.shortcutById = [](const std::string& id) -> std::optional<bridge::DomainShortcutDef> {
      if (id == "new-sales-order") return bridge::DomainShortcutDef{id, "Mod+N", "", "", false};
      if (id == "import-data") return bridge::DomainShortcutDef{id, "Mod+I", "", "", false};
      if (id == "export-data") return bridge::DomainShortcutDef{id, "Mod+E", "", "", false};
      if (id == "command-palette") return bridge::DomainShortcutDef{id, "Mod+K", "", "", false};
      return std::nullopt;
    };
    native.shortcutDisplay = [](const std::string& keys, bool) {
      QStringList parts = QString::fromStdString(keys).split(QLatin1Char('+'));
      for (QString& part : parts) {
        if (part == QLatin1String("Mod")) part = QStringLiteral("Ctrl");
      }
      return parts.join(QLatin1Char('+')).toStdString();
    };
    previous_ = setPaletteNative(std::move(native));
  }
  ~FakePaletteNative() { setPaletteNative(std::move(previous_)); }

  int filterCalls = 0;
  std::string lastQuery;

 private:
  PaletteNative previous_;
};

// Gates of a user whose role is granted every page.
inline MenuGates allPagesGates(MenuSeat seat = MenuSeat::hub, bool restaurant = true) {
  MenuGates gates;
  gates.restaurantEnabled = restaurant;
  gates.seat = seat;
  gates.role = QStringLiteral("owner");
  gates.roleCatalog = [](const QString&, const QString&) { return true; };
  return gates;
}

}  // namespace tovra::app::shell::testing
