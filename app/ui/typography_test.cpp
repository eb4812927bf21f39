#include "app/ui/typography.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <set>

namespace tovra::app::ui {
namespace {

using json = nlohmann::json;
const TovraTypography kStandard;

TEST(TypographyDocument, ReadsRoleByRoleAndFieldByField) {
  struct Case {
    const char* document;
    TovraTypography expected;
    bool damaged;
  };
  const auto with = [](auto change) {
    TovraTypography t;
    change(t);
    return t;
  };
  const Case cases[] = {
      {"[1]", kStandard, false},
      {"3", kStandard, false},
      {"null", kStandard, false},
      {"{}", kStandard, false},
      {R"({"interface":{"size":30}})", with([](auto& t) { t.interface.size = 18; }), false},
      {R"({"interface":{"size":4}})", with([](auto& t) { t.interface.size = 10; }), false},
      {R"({"title":{"face":"comic","weight":"bold"}})", kStandard, false},
      {R"({"title":"geist","chrome":{"face":"mono","size":null}})",
       with([](auto& t) { t.chrome.face = "mono"; }), false},
      {R"({"figures":{"face":"system","size":16.5,"weight":"light"}})", with([](auto& t) {
         t.figures = {"system", 16.5, TovraFontWeight::light};
       }),
       false},
      // A field of the wrong type falls back alone; its neighbours are read.
      {R"({"title":{"size":"big","weight":"medium"},"interface":{"face":1,"size":14}})", with([](auto& t) {
         t.title.weight = TovraFontWeight::medium;
         t.interface.size = 14;
       }),
       true},
  };
  for (const Case& c : cases) {
    bool damaged = false;
    EXPECT_EQ(TovraTypography::fromJson(json::parse(c.document), &damaged), c.expected) << c.document;
    EXPECT_EQ(damaged, c.damaged) << c.document;
  }
}

TEST(TypographyDocument, WritesKeysInOrderAndRoundTrips) {
  TovraTypography t;
  t.interface = {"geist", 10, TovraFontWeight::light};
  t.title = {"outfit", 18, TovraFontWeight::medium};
  const std::string text = t.toJson().dump();
  EXPECT_EQ(text.substr(0, 60), R"({"interface":{"face":"geist","size":10.0,"weight":"light"},")");
  EXPECT_EQ(TovraTypography::fromJson(json::parse(text)), t);
}

TEST(FontFaces, TableAndLookup) {
  std::vector<std::string_view> ids;
  for (const TovraFontFace& face : TovraFontFace::all()) ids.push_back(face.id);
  EXPECT_EQ(ids, (std::vector<std::string_view>{"outfit", "geist", "system", "mono", "outfit-tabular"}));
  EXPECT_EQ(TovraFontFace::byId("mono"), &TovraFontFace::all()[3]);
  EXPECT_EQ(TovraFontFace::byId("Mono"), nullptr);
  EXPECT_EQ(TovraFontFace::byId(""), nullptr);
  EXPECT_EQ(fontWeightByName("medium"), TovraFontWeight::medium);
  EXPECT_EQ(fontWeightByName("bold"), std::nullopt);
}

TEST(TypographyTheme, StepsMoveWithTheInterfaceSize) {
  struct Case {
    double interfaceSize;
    const char* name;
    TovraTextStyle (*style)(const TovraTypographyTheme&);
    double px;
  };
  const Case cases[] = {
      {13, "px 12.5", [](const TovraTypographyTheme& t) { return t.px(12.5); }, 12.5},
      {13, "px 13.5", [](const TovraTypographyTheme& t) { return t.px(13.5); }, 13.5},
      {15, "px 13.5", [](const TovraTypographyTheme& t) { return t.px(13.5); }, 15.5},
      {13, "small", [](const TovraTypographyTheme& t) { return t.small(); }, 11.5},
      {13, "micro", [](const TovraTypographyTheme& t) { return t.micro(); }, 10.5},
      {13, "subhead", [](const TovraTypographyTheme& t) { return t.subhead(); }, 14.5},
      {13, "headline", [](const TovraTypographyTheme& t) { return t.headline(); }, 17},
      {13, "feature", [](const TovraTypographyTheme& t) { return t.feature(); }, 19},
      {16, "banner", [](const TovraTypographyTheme& t) { return t.banner(); }, 25},
      {10, "display 2", [](const TovraTypographyTheme& t) { return t.display(2); }, 20},
  };
  for (const Case& c : cases) {
    TovraTypography typography;
    typography.interface.size = c.interfaceSize;
    EXPECT_DOUBLE_EQ(c.style(TovraTypographyTheme(typography)).px(), c.px)
        << c.name << " at " << c.interfaceSize;
  }
}

TEST(TypographyTheme, LineBoxesAndWeights) {
  const TovraTypographyTheme standard;
  EXPECT_EQ(standard.interface().lineHeight, 19);
  EXPECT_EQ(standard.figures().lineHeight, 16);
  EXPECT_EQ(standard.title().lineHeight, 20);
  EXPECT_EQ(standard.chrome().lineHeight, 16);
  EXPECT_EQ(standard.small().lineHeight, std::nullopt);
  EXPECT_EQ(standard.interface().font.weight(), 400);
  for (auto [weight, title] :
       {std::pair{TovraFontWeight::light, 500}, std::pair{TovraFontWeight::regular, 600},
        std::pair{TovraFontWeight::medium, 700}}) {
    TovraTypography t;
    t.title.weight = weight;
    EXPECT_EQ(TovraTypographyTheme(t).title().font.weight(), title);
  }
  EXPECT_EQ(&standard.lerp(TovraTypographyTheme::standard(), 0.49), &standard);
}

// The embedded faces load, and each weight the roles ask for is a real face
// rather than a synthesised one.
TEST(EmbeddedFonts, OutfitGeistAndTheTabularCompanionLoad) {
  ASSERT_TRUE(registerTovraFonts());
  const QStringList families = QFontDatabase::families();
  for (const char* family : {"Outfit", "Outfit Tabular", "Geist"}) {
    ASSERT_TRUE(families.contains(family)) << family;
    for (int weight : {300, 400, 500, 600, 700}) {
      QFont font = TovraFontFace::byId("outfit")->font(13, weight);
      font.setFamilies({QString::fromLatin1(family)});
      EXPECT_EQ(QFontInfo(font).family(), family);
      EXPECT_EQ(QFontInfo(font).weight(), weight) << family << " " << weight;
    }
  }
}

// Qt cannot switch "tnum" on, so tabular faces must draw equal-width digits
// with their plain code points; the plain Outfit face must not.
TEST(EmbeddedFonts, TabularFacesDrawEqualWidthDigits) {
  const auto digitWidths = [](const TovraFontFace& face) {
    const QFontMetricsF metrics(face.font(40, 400));
    std::set<int> widths;
    for (QChar digit : QStringLiteral("0123456789"))
      widths.insert(qRound(metrics.horizontalAdvance(digit) * 100));
    return widths;
  };
  EXPECT_EQ(digitWidths(*TovraFontFace::byId("outfit-tabular")).size(), 1u);
  EXPECT_EQ(digitWidths(*TovraFontFace::byId("mono")).size(), 1u);
  EXPECT_GT(digitWidths(*TovraFontFace::byId("outfit")).size(), 1u);
}

}  // namespace
}  // namespace tovra::app::ui
