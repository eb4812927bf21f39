#include "app/ui/icon_glyph.h"

#include <utility>

namespace tovra::app::ui {

QString iconGlyph(const QString& icon) {
  static const std::pair<const char*, const char*> signs[] = {
      {"back", "\u2190"},          {"search", "\u25CE"},       {"add", "+"},
      {"more", "\u22EF"},          {"close", "\u00D7"},        {"lock", "\u25A3"},
      {"home", "\u2302"},          {"theme", "\u25D0"},        {"tabs", "\u25A4"},
      {"pin", "\u2299"},           {"menu", "\u2261"},         {"chevron-right", "\u203A"},
      {"chevron-up", "\u02C4"},    {"chevron-down", "\u02C5"}, {"selector", "\u2195"},
      {"cta", "\u2192"}};
  for (const auto& [name, sign] : signs) {
    if (icon == QLatin1String(name)) return QString::fromUtf8(sign);
  }
  return icon.left(1).toUpper();
}

}  // namespace tovra::app::ui
