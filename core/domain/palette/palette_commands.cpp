#include "core/domain/palette/palette_commands.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/domain_text.h"
#include "core/store/search_text.h"
#include "core/store/text.h"

namespace tovra::domain {

namespace {

struct ShortcutRow {
  std::string_view id;
  std::string_view keys;
  std::string_view label;
  std::string_view group;
  bool opensPage;
};

// The last field says whether the shortcut opens a page from the palette
// (the app maps those pages to the shortcuts of the same ids).
constexpr std::array<ShortcutRow, 7> kShortcuts{{
    {"command-palette", "Mod+K", "Command palette", "General", false},
    {"close-tab", "Mod+W", "Close tab", "Tabs", false},
    {"next-tab", "Control+Tab", "Next tab", "Tabs", false},
    {"prev-tab", "Control+Shift+Tab", "Previous tab", "Tabs", false},
    {"new-sales-order", "Mod+N", "New sales order", "Sales", true},
    {"import-data", "Mod+I", "Import data", "Data", true},
    {"export-data", "Mod+E", "Export data", "Data", true},
}};

}  // namespace

// Lower-cases with the full Unicode mapping (so "İ" gives "i" and a
// combining dot), then keeps ASCII digits and a-z; each run of anything else
// between two kept characters becomes one "-".
std::string palette_slug(std::string name) {
  const std::string lowered = store::unicode_lower(name);
  std::string slug;
  bool separated = false;
  for (const char c : lowered) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (separated && !slug.empty()) slug += '-';
      separated = false;
      slug += c;
    } else {
      separated = true;
    }
  }
  return slug;
}

std::string menu_command_id(std::string prefix, std::string item, std::optional<std::string> variant) {
  std::string id = std::move(prefix);
  id += ':';
  id += palette_slug(std::move(item));
  if (variant) {
    id += ':';
    id += palette_slug(std::move(*variant));
  }
  return id;
}

// The search text is matched as it is; the app fills it in lower case.
std::vector<int64_t> filter_command_indices(const std::vector<DomainPaletteCommand>& commands,
                                           std::string query) {
  const std::string lowered = store::unicode_lower(trim_text(query));
  std::vector<int64_t> indices;
  if (lowered.empty()) {
    indices.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) indices.push_back(static_cast<int64_t>(i));
    return indices;
  }
  const std::vector<std::string_view> words = store::search_words(lowered);
  for (size_t i = 0; i < commands.size(); ++i) {
    const std::string& haystack = commands[i].searchText;
    bool all = true;
    for (const std::string_view word : words) {
      if (haystack.find(word) == std::string::npos) {
        all = false;
        break;
      }
    }
    if (all) indices.push_back(static_cast<int64_t>(i));
  }
  return indices;
}

std::optional<DomainShortcutDef> shortcut_by_id(std::string shortcut_id) {
  for (const ShortcutRow& row : kShortcuts) {
    if (row.id == shortcut_id) {
      return DomainShortcutDef{std::string(row.id), std::string(row.keys), std::string(row.label),
                               std::string(row.group), row.opensPage};
    }
  }
  return std::nullopt;
}

// Key names are joined by "+"; "Mod" is the platform's main modifier. The
// Apple form writes the four modifiers as their signs with no separator;
// the other form only spells "Mod" as "Ctrl". Names match case-sensitively.
std::string shortcut_display(std::string combo, bool symbols) {
  std::string out;
  size_t start = 0;
  bool first = true;
  while (true) {
    const size_t plus = combo.find('+', start);
    const std::string_view piece =
        std::string_view(combo).substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (symbols) {
      if (piece == "Control") {
        out += "\u2303";
      } else if (piece == "Shift") {
        out += "\u21E7";
      } else if (piece == "Mod") {
        out += "\u2318";
      } else if (piece == "Alt") {
        out += "\u2325";
      } else {
        out += piece;
      }
    } else {
      if (!first) out += '+';
      out += piece == "Mod" ? std::string_view("Ctrl") : piece;
    }
    first = false;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return out;
}

}  // namespace tovra::domain
