#include "app/ui/pictures/product_pictures.h"

#include <gtest/gtest.h>

#include <QSet>

namespace tovra::app::ui {
namespace {

QStringList ids(const std::vector<ProductPictureMatch>& matches) {
  QStringList out;
  for (const auto& m : matches) out << m.picture->id;
  return out;
}

QStringList ids(const std::vector<ProductPictureHit>& hits) {
  QStringList out;
  for (const auto& h : hits) out << h.picture->id;
  return out;
}

QString idOf(const ProductPicture* p) { return p ? p->id : QStringLiteral("none"); }

TEST(ProductPictures, TableIsWholeAndConsistent) {
  const auto groups = productPictureGroups();
  const auto pictures = productPictures();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.front().id, "groceries");
  EXPECT_EQ(groups.back().id, "general");
  QSet<QString> seen;
  std::size_t group = 0;
  for (const ProductPicture& p : pictures) {
    EXPECT_FALSE(seen.contains(p.id)) << qPrintable(p.id);
    seen.insert(p.id);
    // Grouped in the order of the group table.
    while (group < groups.size() && groups[group].id != p.groupId) ++group;
    ASSERT_LT(group, groups.size()) << qPrintable(p.id);
    EXPECT_TRUE(p.id.startsWith(p.groupId + ".")) << qPrintable(p.id);
    EXPECT_FALSE(p.nameEn.isEmpty() || p.nameSw.isEmpty()) << qPrintable(p.id);
    EXPECT_FALSE(p.wordsSw.isEmpty()) << qPrintable(p.id);
    EXPECT_EQ(qAlpha(p.background), 255) << qPrintable(p.id);
    EXPECT_EQ(productPictureById(p.id), &p);
  }
  for (const ProductPictureGroup& g : groups) EXPECT_FALSE(g.nameSw.isEmpty()) << qPrintable(g.id);
  EXPECT_EQ(productPictureById("groceries.rice-bag")->background, 0xFFEFE6D3);
  EXPECT_EQ(productPictureGroupById("spares")->nameEn, "Spare parts");
  EXPECT_EQ(productPictureGroupById("nothing"), nullptr);
}

TEST(ProductPictures, Tokens) {
  struct Case {
    const char* text;
    QStringList tokens;
  } cases[] = {
      {"2 kg x 5", {}},
      {"Rice 5kg", {"rice"}},
      {"Unga wa Ngano 2kg", {"unga", "ngano"}},
      {"Coca-Cola 500ml", {"coca", "cola"}},
      {"Nyama   ya ng'ombe", {"nyama", "ng'ombe"}},
      {"Café au lait", {"caf", "au", "lait"}},  // accented letters separate words
      {"Tea tea", {"tea", "tea"}},              // duplicates kept
  };
  for (const auto& c : cases) EXPECT_EQ(pictureTokens(QString::fromUtf8(c.text)), c.tokens) << c.text;
}

TEST(ProductPictures, MatchingAndStrongMatches) {
  struct Case {
    const char* name;
    QStringList preferred;
    const char* strong;
    const char* best;
  } cases[] = {
      {"2 kg x 5", {}, "none", "none"},
      {"Rice 5kg", {}, "none", "groceries.rice-bag"},  // tie with restaurant.wali
      {"Rice 5kg", {"groceries"}, "groceries.rice-bag", "groceries.rice-bag"},
      {"Rice 5kg", {"restaurant"}, "restaurant.wali", "restaurant.wali"},
      {"Basmati 1kg", {}, "none", "groceries.rice-bag"},  // only a word: scores, not strong
      {"Tomatoes", {}, "none", "groceries.tomato-paste"},  // "tomato" is near: a tie
      {"Tomatoes", {"produce"}, "produce.tomatoes", "produce.tomatoes"},
      {"Ndizi mbivu", {}, "produce.bananas", "produce.bananas"},
      {"Sukari 1kg", {}, "groceries.sugar", "groceries.sugar"},
      {"Unga wa mahindi", {}, "groceries.maize-flour", "groceries.maize-flour"},
      {"Plain box", {}, "none", "drinks.juice-box"},  // the fallbacks are never offered
  };
  for (const auto& c : cases) {
    const auto matches = matchProductPictures(c.name, 5, c.preferred);
    EXPECT_EQ(matches.empty() ? QString("none") : matches.front().picture->id, c.best) << c.name;
    EXPECT_EQ(idOf(strongPictureMatch(c.name, c.preferred)), c.strong) << c.name;
  }
  const auto rice = matchProductPictures("Rice 5kg", 2, {"groceries"});
  ASSERT_EQ(rice.size(), 2u);
  EXPECT_EQ(rice[0].score, 3.5);  // a preferred group adds exactly 0.5
  EXPECT_EQ(rice[1].score, 3);
  EXPECT_EQ(rice[0].matched, QStringList{"rice"});
  // 0.5 never beats a token scoring 2 more: "rice basmati" gives the rice bag
  // 5 (name + word), pilau 2 (word rice) + 0.5 preferred.
  EXPECT_EQ(matchProductPictures("rice basmati", 1, {"restaurant"}).front().picture->id, "groceries.rice-bag");
  EXPECT_TRUE(matchProductPictures("Rice", 0).empty());
}

TEST(ProductPictures, ConfidentMatches) {
  EXPECT_TRUE(confidentPictureMatches("2 kg x 5").empty());
  // Every token scored for the rice bag (rice, basmati); wali holds its name
  // "Rice"; pilau scored only rice and its name is not in the product's.
  EXPECT_EQ(ids(confidentPictureMatches("Rice basmati")), (QStringList{"groceries.rice-bag", "restaurant.wali"}));
  // Both rices hold their names; limit keeps the first.
  EXPECT_EQ(ids(confidentPictureMatches("Rice", {}, 3)),
            (QStringList{"groceries.rice-bag", "restaurant.wali", "restaurant.pilau"}));
  EXPECT_EQ(ids(confidentPictureMatches("Rice", {}, 1)), QStringList{"groceries.rice-bag"});
}

TEST(ProductPictures, PreferredGroups) {
  struct Case {
    const char* category;
    bool menuItem;
    QStringList groups;
  } cases[] = {
      {"", true, {"restaurant"}},
      {"", false, {}},
      {"Drinks", false, {}},  // "drinks" is a stop word
      {"Beverages", false, {"drinks"}},
      {"Vinywaji", true, {"restaurant", "drinks"}},
      {"Cleaning and toiletries", false, {"household", "personal"}},
      {"Chakula", false, {"groceries", "restaurant"}},
      {"General", false, {}},
      {"Spare parts", false, {"spares"}},
  };
  for (const auto& c : cases) EXPECT_EQ(preferredPictureGroups(c.category, c.menuItem), c.groups) << c.category;
}

TEST(ProductPictures, Search) {
  EXPECT_TRUE(searchProductPictures("  ").empty());
  EXPECT_EQ(ids(searchProductPictures("rice")),
            (QStringList{"groceries.rice-bag", "restaurant.pilau", "restaurant.wali", "snacks.vitumbua"}));
  EXPECT_EQ(ids(searchProductPictures("oil")),
            (QStringList{"groceries.cooking-oil", "household.toilet-paper", "household.mosquito-coil",
                         "personal.hair-oil", "spares.engine-oil", "spares.oil-filter"}));
  const auto rice = searchProductPictures("RICE");
  EXPECT_EQ(rice[1].word, "rice");  // pilau found through its word
  EXPECT_EQ(rice[0].word, std::nullopt);
  EXPECT_FALSE(rice[0].inSwahiliName);
  // Both terms must hold; order of terms does not change table order.
  EXPECT_EQ(ids(searchProductPictures("oil engine")), QStringList{"spares.engine-oil"});
  EXPECT_EQ(ids(searchProductPictures("soda bottle")), ids(searchProductPictures("bottle soda")));
  const auto sw = searchProductPictures("mchele");
  ASSERT_EQ(sw.size(), 1u);
  EXPECT_TRUE(sw[0].inSwahiliName);
  EXPECT_EQ(ids(searchProductPictures("plain")), QStringList{"restaurant.wali"});  // not the fallbacks
}

TEST(ProductPictures, LookupsAndKinds) {
  EXPECT_EQ(productPictureById(""), nullptr);
  EXPECT_EQ(idOf(productPictureById("general.box")), "general.box");
  EXPECT_EQ(chosenProductPicture("general.box"), nullptr);
  EXPECT_EQ(idOf(chosenProductPicture("drinks.beer")), "drinks.beer");
  struct Case {
    bool photo, plate;
    const char* id;
    ProductPictureKind kind;
  } cases[] = {
      {true, true, "drinks.beer", ProductPictureKind::photo},
      {false, true, "drinks.beer", ProductPictureKind::builtIn},
      {false, true, "general.plate", ProductPictureKind::coveredPlate},
      {false, false, "general.plate", ProductPictureKind::plainBox},
      {false, false, "", ProductPictureKind::plainBox},
      {false, true, "nothing.here", ProductPictureKind::coveredPlate},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveProductPicture(c.photo, c.plate, c.id), c.kind) << c.id;
}

}  // namespace
}  // namespace tovra::app::ui
