#pragma once
// The user's typography: for each of four font roles (interface, chrome,
// title, figures) a face, a size and a weight; its JSON form (the device
// preference "typography"); and the typography theme every component takes
// its text styles from. Every style is a step from the interface size, so a
// larger interface size enlarges the whole app by the same logical pixels.
//
// Sizes are logical pixels. A QFont is given them through setFontPixels.
#include <QFont>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::ui {

// Gives the font a size in logical pixels (at the toolkit's 96 dpi).
void setFontPixels(QFont& font, double px);
// The font's size in logical pixels.
double fontPixels(const QFont& font);

// Makes the theme's embedded faces (Outfit, Outfit Tabular, Geist) known to
// the application's font database; once per process, after the application
// object exists. Answers whether every embedded face loaded.
bool registerTovraFonts();

// A text style: a font, and the height of its line box in logical pixels
// (none: the font's own line spacing).
struct TovraTextStyle {
  QFont font;
  std::optional<double> lineHeight;
  double px() const { return fontPixels(font); }
  TovraTextStyle withWeight(int weight) const;
};

enum class TovraFontWeight { light, regular, medium };

// The stored name ("light", "regular", "medium").
std::string_view fontWeightName(TovraFontWeight weight);
std::optional<TovraFontWeight> fontWeightByName(std::string_view name);
// The OpenType weight: 300, 400 or 500.
int fontWeightValue(TovraFontWeight weight);
// The label a user sees.
CatalogueText fontWeightLabel(TovraFontWeight weight);

// One selectable face. The five faces are constants, compared by id.
struct TovraFontFace {
  std::string_view id;
  CatalogueText label;
  // The family; none for the platform's default face.
  std::optional<QString> family;
  QStringList fallbacks;
  // Digits of equal width. The toolkit cannot switch the "tnum" feature on,
  // so a tabular face names a family whose plain digits are the tabular ones.
  bool tabularFigures = false;

  // "outfit", "geist", "system", "mono", "outfit-tabular", in this order.
  static std::span<const TovraFontFace> all();
  // The face with that id; none for any other text.
  static const TovraFontFace* byId(std::string_view id);

  // The face at a size in logical pixels, with a weight when given (else
  // the font leaves the weight unset, to be resolved against its user's).
  QFont font(double px, std::optional<int> weight = std::nullopt) const;
};

struct TovraFontRole {
  std::string face;  // a TovraFontFace id
  double size = 13;
  TovraFontWeight weight = TovraFontWeight::regular;
  friend bool operator==(const TovraFontRole&, const TovraFontRole&) = default;

  // The face of `face`; the first face when the id names none.
  const TovraFontFace& fontFace() const;
  // The role's face, size and weight, with a line box of size + extra.
  TovraTextStyle style(double extraLineHeight) const;

  // A non-object gives none. Inside, each of "face", "size" and "weight"
  // that is absent, null, unknown or of the wrong JSON type keeps the
  // fallback's value, so one damaged field never costs the others; a size is
  // clamped to 10..18. `damaged`, when given, is set when a field was
  // present with the wrong JSON type.
  static std::optional<TovraFontRole> fromJson(const nlohmann::json& value, const TovraFontRole& fallback,
                                               bool* damaged = nullptr);
  nlohmann::ordered_json toJson() const;
};

struct TovraTypography {
  TovraFontRole interface { "outfit", 13, TovraFontWeight::regular };
  TovraFontRole chrome{"outfit", 12, TovraFontWeight::regular};
  TovraFontRole title{"outfit", 14, TovraFontWeight::regular};
  TovraFontRole figures{"outfit-tabular", 12, TovraFontWeight::regular};
  friend bool operator==(const TovraTypography&, const TovraTypography&) = default;
  static TovraTypography standard() { return {}; }
  // Always a complete typography: what cannot be read falls back to the
  // standard role by role and field by field (see TovraFontRole::fromJson).
  static TovraTypography fromJson(const nlohmann::json& value, bool* damaged = nullptr);
  nlohmann::ordered_json toJson() const;
};

// The text styles of the app, all derived from one typography. Sizes that
// components give (px) are designed against a 13-pixel interface.
class TovraTypographyTheme {
 public:
  explicit TovraTypographyTheme(TovraTypography typography = {}) : typography_(std::move(typography)) {}
  static const TovraTypographyTheme& standard();

  const TovraTypography& typography() const { return typography_; }

  // Interface role, line box size + 6, the role's weight.
  TovraTextStyle interface() const;
  // Title role, line box size + 6, the role's weight plus 200.
  TovraTextStyle title() const;
  // Figures role, line box size + 4, the role's weight.
  TovraTextStyle figures() const;
  // Chrome role, line box size + 4, the role's weight.
  TovraTextStyle chrome() const;
  // The interface face at exactly `size`; no line box, no weight.
  TovraTextStyle fitted(double size) const;
  // The interface face at the interface size + `difference`; no line box, no weight.
  TovraTextStyle step(double difference) const;
  TovraTextStyle small() const { return step(-1.5); }
  TovraTextStyle micro() const { return step(-2.5); }
  TovraTextStyle subhead() const { return step(1.5); }
  TovraTextStyle headline() const { return step(4); }
  TovraTextStyle feature() const { return step(6); }
  TovraTextStyle banner() const { return step(9); }
  // The interface face at the interface size times `factor`, line box 1.15
  // times that size, the interface role's weight.
  TovraTextStyle display(double factor) const;
  // A size designed against a 13-pixel interface, moved with the user's
  // interface size: fitted(interface size + designPx - 13).
  TovraTextStyle px(double designPx) const;

  // Typography themes do not blend: the other one from halfway on.
  const TovraTypographyTheme& lerp(const TovraTypographyTheme& other, double t) const {
    return t >= 0.5 ? other : *this;
  }

 private:
  TovraTypography typography_;
};

}  // namespace tovra::app::ui
