#include "app/ui/typography.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tovra::app::ui {

std::optional<std::string> TovraFontFace::byId(std::string_view id) {
  static constexpr std::array<std::string_view, 5> kFaces = {"outfit", "geist", "system", "mono",
                                                             "outfit-tabular"};
  if (std::ranges::find(kFaces, id) == kFaces.end()) return std::nullopt;
  return std::string(id);
}

std::string_view fontWeightName(TovraFontWeight weight) {
  switch (weight) {
    case TovraFontWeight::light:
      return "light";
    case TovraFontWeight::medium:
      return "medium";
    case TovraFontWeight::regular:
      break;
  }
  return "regular";
}

std::optional<TovraFontRole> TovraFontRole::fromJson(const nlohmann::json& value,
                                                     const TovraFontRole& standard) {
  if (!value.is_object()) return std::nullopt;
  TovraFontRole role = standard;
  if (auto face = value.find("face"); face != value.end() && !face->is_null()) {
    if (!face->is_string()) throw std::invalid_argument("typography face is not a text");
    if (auto known = TovraFontFace::byId(face->get<std::string>())) role.face = *known;
  }
  if (auto size = value.find("size"); size != value.end() && !size->is_null()) {
    if (!size->is_number()) throw std::invalid_argument("typography size is not a number");
    const double v = size->get<double>();
    if (v == v) role.size = std::clamp(v, 10.0, 18.0);
  }
  if (auto weight = value.find("weight"); weight != value.end() && !weight->is_null()) {
    if (!weight->is_string()) throw std::invalid_argument("typography weight is not a text");
    const auto name = weight->get<std::string>();
    if (name == "light")
      role.weight = TovraFontWeight::light;
    else if (name == "regular")
      role.weight = TovraFontWeight::regular;
    else if (name == "medium")
      role.weight = TovraFontWeight::medium;
  }
  return role;
}

nlohmann::ordered_json TovraFontRole::toJson() const {
  nlohmann::ordered_json out;
  out["face"] = face;
  out["size"] = size;
  out["weight"] = std::string(fontWeightName(weight));
  return out;
}

TovraTypography TovraTypography::fromJson(const nlohmann::json& value) {
  TovraTypography standard;
  if (!value.is_object()) return standard;
  TovraTypography out;
  const auto role = [&](const char* key, const TovraFontRole& base) {
    auto found = value.find(key);
    if (found == value.end()) return base;
    return TovraFontRole::fromJson(*found, base).value_or(base);
  };
  out.interface = role("interface", standard.interface);
  out.chrome = role("chrome", standard.chrome);
  out.title = role("title", standard.title);
  out.figures = role("figures", standard.figures);
  return out;
}

nlohmann::ordered_json TovraTypography::toJson() const {
  nlohmann::ordered_json out;
  out["interface"] = interface.toJson();
  out["chrome"] = chrome.toJson();
  out["title"] = title.toJson();
  out["figures"] = figures.toJson();
  return out;
}

}  // namespace tovra::app::ui
