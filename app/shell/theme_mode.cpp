#include "app/shell/theme_mode.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>
#include <cstring>

namespace tovra::app::shell {

ThemeMode themeModeFromEnvironment(const char* value) {
  if (value == nullptr) return ThemeMode::system;
  if (std::strcmp(value, "light") == 0) return ThemeMode::light;
  if (std::strcmp(value, "dark") == 0) return ThemeMode::dark;
  return ThemeMode::system;
}

ThemeMode ThemeModeController::build(Ref&) {
  return themeModeFromEnvironment(std::getenv("TOVRA_THEME_MODE"));
}

ThemeMode ThemeModeController::cycle() {
  const ThemeMode next = state() == ThemeMode::system  ? ThemeMode::light
                         : state() == ThemeMode::light ? ThemeMode::dark
                                                       : ThemeMode::system;
  setState(next);
  return next;
}

NotifierProvider<ThemeModeController, ThemeMode> themeModeProvider("themeModeProvider");

bool systemPrefersDark() {
  // The desktop's colour scheme reaches Qt through its platform theme as the
  // default palette: a dark window colour means a dark scheme.
  if (qGuiApp == nullptr) return false;
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace tovra::app::shell
