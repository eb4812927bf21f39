#pragma once
// The light or dark choice of this run. It starts from TOVRA_THEME_MODE
// (exactly "light" or "dark"; anything else follows the system) and changes
// only through cycle; it is not stored.
#include <optional>
#include <string_view>

#include "app/shell/providers_core.h"

namespace tovra::app::shell {

enum class ThemeMode { system, light, dark };

// The start value for an environment text (nullptr: unset).
ThemeMode themeModeFromEnvironment(const char* value);

class ThemeModeController : public Notifier<ThemeMode> {
 public:
  ThemeMode build(Ref& ref) override;
  // system -> light -> dark -> system; answers the new mode.
  ThemeMode cycle();
};

extern NotifierProvider<ThemeModeController, ThemeMode> themeModeProvider;

// Whether the desktop asks for dark colours (used while the mode is system).
bool systemPrefersDark();

// Whether a mode paints dark, given what the system prefers.
constexpr bool paintsDark(ThemeMode mode, bool systemDark) {
  return mode == ThemeMode::dark || (mode == ThemeMode::system && systemDark);
}

}  // namespace tovra::app::shell
