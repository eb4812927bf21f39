// The command palette's rules.
#include "core/domain/palette/palette_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tovra::domain {
namespace {

TEST(PaletteSlug, KeepsAsciiLettersAndDigitsJoinedByOneHyphen) {
  struct Case {
    const char* name;
    const char* slug;
  };
  const Case cases[] = {
      {"Soft Drinks", "soft-drinks"},
      {"  Tea & Coffee!!", "tea-coffee"},
      {"R2-D2", "r2-d2"},
      {"Caf\u00e9 Cr\u00e8me", "caf-cr-me"},  // accented letters separate
      {"---", ""},
      {"", ""},
      {"Other", "other"},
      {"Hot drinks", "hot-drinks"},
      {"hot-drinks", "hot-drinks"},
      {"Price lists (wholesale)", "price-lists-wholesale"},
      // Full lower-casing: the dotted capital I gives "i" and a combining dot.
      {"\u0130stanbul", "i-stanbul"},
      {"\u212a9", "k9"},  // Kelvin sign lower-cases to ASCII k
  };
  for (const Case& c : cases) EXPECT_EQ(palette_slug(c.name), c.slug) << c.name;
}

TEST(MenuCommandId, JoinsTheModuleWithTheSlugs) {
  struct Case {
    const char* module;
    const char* item;
    std::optional<std::string> variant;
    const char* id;
  };
  const Case cases[] = {
      {"sales", "Sales orders", std::nullopt, "sales:sales-orders"},
      {"sales", "  Stock & Costing  ", std::nullopt, "sales:stock-costing"},
      {"sales", "-", std::nullopt, "sales:"},
      {"Sales", "X", std::nullopt, "Sales:x"},  // the module id is kept as given
      {"inventory", "Products", "New product", "inventory:products:new-product"},
      {"inventory", "Products", "", "inventory:products:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu_command_id(c.module, c.item, c.variant), c.id) << c.item;
  }
}

std::vector<DomainPaletteCommand> sampleCommands() {
  auto command = [](std::string id, std::string search) {
    return DomainPaletteCommand{id, id, "Sales", std::move(search), std::nullopt};
  };
  return {
      command("sales:sales-orders", "sales orders sales"),
      command("sales:quotes", "quotes sales"),
      command("inventory:products", "products inventory"),
      command("data:import", "Import data"),  // not lower-cased by the app
  };
}

TEST(FilterCommandIndices, MatchesEveryWordOfTheTrimmedLowerCasedQuery) {
  struct Case {
    const char* query;
    std::vector<int64_t> indices;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3}},
      {" \t\u3000 ", {0, 1, 2, 3}},
      {"  SALES   ord ", {0}},
      {"sales", {0, 1}},
      {"ord sales", {0}},              // word order does not matter
      {"sales\u00a0quo", {1}},         // any Unicode white space separates words
      {"\ufeffinventory\ufeff", {2}},  // trimmed like every text
      {"sales stock", {}},
      {"zzz", {}},
      {"import", {}},  // the search text is matched as it is
      {"ata", {3}},
  };
  const auto commands = sampleCommands();
  for (const Case& c : cases) {
    EXPECT_EQ(filter_command_indices(commands, c.query), c.indices) << c.query;
  }
  EXPECT_TRUE(filter_command_indices({}, "").empty());
}

TEST(ShortcutById, ReturnsTheBuiltInRowOfThatExactId) {
  const std::vector<DomainShortcutDef> table = {
      {"command-palette", "Mod+K", "Command palette", "General", false},
      {"close-tab", "Mod+W", "Close tab", "Tabs", false},
      {"next-tab", "Control+Tab", "Next tab", "Tabs", false},
      {"prev-tab", "Control+Shift+Tab", "Previous tab", "Tabs", false},
      {"new-sales-order", "Mod+N", "New sales order", "Sales", true},
      {"import-data", "Mod+I", "Import data", "Data", true},
      {"export-data", "Mod+E", "Export data", "Data", true},
  };
  for (const auto& row : table) EXPECT_EQ(shortcut_by_id(row.id), row) << row.id;
  for (const char* unknown : {"Command-Palette", "Next-Tab", "next-tab ", "", "new-quote"}) {
    EXPECT_EQ(shortcut_by_id(unknown), std::nullopt) << unknown;
  }
}

TEST(ShortcutDisplay, WritesSymbolsOrSpellsModAsCtrl) {
  struct Case {
    const char* combo;
    const char* symbols;
    const char* names;
  };
  const Case cases[] = {
      {"Mod+K", "\u2318K", "Ctrl+K"},
      {"Control+Shift+Tab", "\u2303\u21e7Tab", "Control+Shift+Tab"},
      {"Mod+Alt+P", "\u2318\u2325P", "Ctrl+Alt+P"},
      {"mod+k", "modk", "mod+k"},  // names match case-sensitively
      {"", "", ""},
      {"Mod++", "\u2318", "Ctrl++"},  // empty pieces are kept
      {"Tab", "Tab", "Tab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortcut_display(c.combo, true), c.symbols) << c.combo;
    EXPECT_EQ(shortcut_display(c.combo, false), c.names) << c.combo;
  }
}

}  // namespace
}  // namespace tovra::domain
