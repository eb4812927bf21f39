#pragma once
// The four font roles of the interface and their JSON form.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::app::ui {

enum class TovraFontWeight { light, regular, medium };

// The faces a role may name: "outfit", "geist", "system", "mono",
// "outfit-tabular". byId answers the id itself when known, else none.
struct TovraFontFace {
  static std::optional<std::string> byId(std::string_view id);
};

struct TovraFontRole {
  std::string face;
  double size = 13;
  TovraFontWeight weight = TovraFontWeight::regular;
  friend bool operator==(const TovraFontRole&, const TovraFontRole&) = default;
  // A non-object gives none; inside, a face that names no face keeps the
  // standard role's face, a size is clamped to 10..18, a weight other than
  // light, regular or medium keeps the standard weight. Throws
  // std::invalid_argument when face, size or weight has the wrong JSON type.
  static std::optional<TovraFontRole> fromJson(const nlohmann::json& value, const TovraFontRole& standard);
  nlohmann::ordered_json toJson() const;
};

struct TovraTypography {
  TovraFontRole interface { "outfit", 13, TovraFontWeight::regular };
  TovraFontRole chrome{"outfit", 12, TovraFontWeight::regular};
  TovraFontRole title{"outfit", 14, TovraFontWeight::regular};
  TovraFontRole figures{"outfit-tabular", 12, TovraFontWeight::regular};
  friend bool operator==(const TovraTypography&, const TovraTypography&) = default;
  static TovraTypography standard() { return {}; }
  static TovraTypography fromJson(const nlohmann::json& value);
  nlohmann::ordered_json toJson() const;
};

std::string_view fontWeightName(TovraFontWeight weight);

}  // namespace tovra::app::ui
