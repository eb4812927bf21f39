#pragma once
// The command palette's rules: command ids of menu entries, the search over
// commands, and the built-in keyboard shortcuts with their display form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/generated/records.h"

namespace tovra::domain {

using bridge::DomainPaletteCommand;
using bridge::DomainShortcutDef;

// The name lower-cased with the full Unicode mapping, its ASCII digits and
// a-z kept and each run of anything else between two kept characters
// written as one "-" ("Tea & Coffee" -> "tea-coffee").
std::string palette_slug(std::string name);

// "<prefix>:<slug of item>", and ":<slug of variant>" when there is one; the
// prefix is kept as given.
std::string menu_command_id(std::string prefix, std::string item, std::optional<std::string> variant);

// The indices of the commands whose search text holds every word of the
// trimmed, lower-cased query (words cut at Unicode white space); every index
// for an empty query.
std::vector<int64_t> filter_command_indices(const std::vector<DomainPaletteCommand>& commands,
                                            std::string query);

// The built-in shortcut of exactly this id, or none.
std::optional<DomainShortcutDef> shortcut_by_id(std::string shortcut_id);

// The display form of a key combination: with `symbols` the Apple form
// (modifier signs, no separator), else "Mod" spelt "Ctrl" and "+" kept.
std::string shortcut_display(std::string combo, bool symbols);

}  // namespace tovra::domain
