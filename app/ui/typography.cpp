#include "app/ui/typography.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>

// The embedded faces live in a static library: their resources are linked in
// only when something names them.
static void initTovraFontResources() { Q_INIT_RESOURCE(tovra_fonts); }

namespace tovra::app::ui {
namespace {

// 1 logical pixel is 0.75 point at the toolkit's 96 dpi.
constexpr double kPointsPerPixel = 0.75;

const std::array<TovraFontFace, 5>& faces() {
  static const std::array<TovraFontFace, 5> kFaces = {{
      {"outfit", &TovraLocalizations::fontFaceOutfit, QStringLiteral("Outfit"), {}, false},
      {"geist", &TovraLocalizations::fontFaceGeist, QStringLiteral("Geist"), {}, false},
      {"system", &TovraLocalizations::fontFaceSystem, std::nullopt, {}, false},
      // Menlo and Consolas are not on Linux desktops; DejaVu Sans Mono is
      // (fonts-dejavu-core), ahead of the generic alias.
      {"mono",
       &TovraLocalizations::fontFaceMono,
       QStringLiteral("Menlo"),
       {QStringLiteral("Consolas"), QStringLiteral("Roboto Mono"), QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("monospace")},
       true},
      {"outfit-tabular",
       &TovraLocalizations::fontFaceOutfitTabular,
       QStringLiteral("Outfit Tabular"),
       {},
       true},
  }};
  return kFaces;
}

}  // namespace

void setFontPixels(QFont& font, double px) { font.setPointSizeF(px * kPointsPerPixel); }

double fontPixels(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return font.pointSizeF() / kPointsPerPixel;
}

bool registerTovraFonts() {
  // The font database exists only with the application object.
  if (qGuiApp == nullptr) return false;
  static const bool loaded = [] {
    initTovraFontResources();
    const QDir dir(QStringLiteral(":/tovra/fonts"));
    const QStringList files = dir.entryList(QDir::Files);
    bool all = !files.isEmpty();
    for (const QString& name : files) {
      if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0) all = false;
    }
    return all;
  }();
  return loaded;
}

TovraTextStyle TovraTextStyle::withWeight(int weight) const {
  TovraTextStyle out = *this;
  out.font.setWeight(static_cast<QFont::Weight>(weight));
  return out;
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

std::optional<TovraFontWeight> fontWeightByName(std::string_view name) {
  for (TovraFontWeight w : {TovraFontWeight::light, TovraFontWeight::regular, TovraFontWeight::medium}) {
    if (fontWeightName(w) == name) return w;
  }
  return std::nullopt;
}

int fontWeightValue(TovraFontWeight weight) {
  switch (weight) {
    case TovraFontWeight::light:
      return 300;
    case TovraFontWeight::medium:
      return 500;
    case TovraFontWeight::regular:
      break;
  }
  return 400;
}

CatalogueText fontWeightLabel(TovraFontWeight weight) {
  switch (weight) {
    case TovraFontWeight::light:
      return &TovraLocalizations::fontWeightLight;
    case TovraFontWeight::medium:
      return &TovraLocalizations::fontWeightMedium;
    case TovraFontWeight::regular:
      break;
  }
  return &TovraLocalizations::fontWeightRegular;
}

std::span<const TovraFontFace> TovraFontFace::all() { return faces(); }

const TovraFontFace* TovraFontFace::byId(std::string_view id) {
  for (const TovraFontFace& face : faces()) {
    if (face.id == id) return &face;
  }
  return nullptr;
}

QFont TovraFontFace::font(double px, std::optional<int> weight) const {
  registerTovraFonts();
  QStringList families;
  families << (family ? *family : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  families << fallbacks;
  QFont out;
  out.setFamilies(families);
  if (tabularFigures && !family.has_value()) out.setStyleHint(QFont::Monospace);
  setFontPixels(out, px);
  if (weight) out.setWeight(static_cast<QFont::Weight>(*weight));
  return out;
}

const TovraFontFace& TovraFontRole::fontFace() const {
  const TovraFontFace* known = TovraFontFace::byId(face);
  return known ? *known : faces().front();
}

TovraTextStyle TovraFontRole::style(double extraLineHeight) const {
  return {fontFace().font(size, fontWeightValue(weight)), size + extraLineHeight};
}

std::optional<TovraFontRole> TovraFontRole::fromJson(const nlohmann::json& value,
                                                     const TovraFontRole& fallback, bool* damaged) {
  if (!value.is_object()) return std::nullopt;
  TovraFontRole role = fallback;
  const auto field = [&](const char* key) -> const nlohmann::json* {
    auto it = value.find(key);
    return it == value.end() || it->is_null() ? nullptr : &*it;
  };
  const auto wrongType = [&] {
    if (damaged) *damaged = true;
  };
  if (const auto* v = field("face")) {
    if (!v->is_string()) {
      wrongType();
    } else if (const TovraFontFace* known = TovraFontFace::byId(v->get<std::string>())) {
      role.face = std::string(known->id);
    }
  }
  if (const auto* v = field("size")) {
    if (!v->is_number()) {
      wrongType();
    } else if (const double size = v->get<double>(); !std::isnan(size)) {
      role.size = size;
    }
  }
  if (const auto* v = field("weight")) {
    if (!v->is_string()) {
      wrongType();
    } else if (auto known = fontWeightByName(v->get<std::string>())) {
      role.weight = *known;
    }
  }
  role.size = std::clamp(role.size, 10.0, 18.0);
  return role;
}

nlohmann::ordered_json TovraFontRole::toJson() const {
  nlohmann::ordered_json out;
  out["face"] = face;
  out["size"] = size;
  out["weight"] = std::string(fontWeightName(weight));
  return out;
}

TovraTypography TovraTypography::fromJson(const nlohmann::json& value, bool* damaged) {
  const TovraTypography standard;
  if (!value.is_object()) return standard;
  TovraTypography out;
  const auto role = [&](const char* key, const TovraFontRole& base) {
    auto found = value.find(key);
    if (found == value.end()) return base;
    return TovraFontRole::fromJson(*found, base, damaged).value_or(base);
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

const TovraTypographyTheme& TovraTypographyTheme::standard() {
  static const TovraTypographyTheme kStandard;
  return kStandard;
}

TovraTextStyle TovraTypographyTheme::interface() const { return typography_.interface.style(6); }

TovraTextStyle TovraTypographyTheme::title() const {
  const TovraFontRole& role = typography_.title;
  return role.style(6).withWeight(fontWeightValue(role.weight) + 200);
}

TovraTextStyle TovraTypographyTheme::figures() const { return typography_.figures.style(4); }

TovraTextStyle TovraTypographyTheme::chrome() const { return typography_.chrome.style(4); }

TovraTextStyle TovraTypographyTheme::fitted(double size) const {
  return {typography_.interface.fontFace().font(size), std::nullopt};
}

TovraTextStyle TovraTypographyTheme::step(double difference) const {
  return fitted(typography_.interface.size + difference);
}

TovraTextStyle TovraTypographyTheme::display(double factor) const {
  const TovraFontRole& role = typography_.interface;
  const double size = role.size * factor;
  return {role.fontFace().font(size, fontWeightValue(role.weight)), size * 1.15};
}

TovraTextStyle TovraTypographyTheme::px(double designPx) const {
  return fitted(typography_.interface.size + designPx - 13);
}

}  // namespace tovra::app::ui
