#pragma once
// The built-in product pictures: 157 drawn pictures in 17 groups, and the
// matching of product names (English or Swahili) against them. A product
// stores only the id of its chosen picture; everything else is read here.
//
// The catalogue is data (product_pictures.json, embedded): groups with their
// names in both languages and the extra keywords that point to them, and
// pictures with names, word lists and a background colour, in table order.
// It is read on first use and kept for the life of the process; the pointers
// handed out stay valid as long. The two "general" pictures are fallbacks:
// never offered by matching or search, never a chosen picture.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace tovra::app::ui {

struct ProductPictureGroup {
  QString id, nameEn, nameSw;
  QStringList keywords;
};

struct ProductPicture {
  QString id;  // group id, ".", a lower-case name with hyphens
  QString groupId, nameEn, nameSw;
  QStringList wordsEn, wordsSw;
  QRgb background = 0;
};

struct ProductPictureMatch {
  const ProductPicture* picture = nullptr;
  double score = 0;
  QStringList matched;  // the name's tokens that scored, in name order
};

struct ProductPictureHit {
  const ProductPicture* picture = nullptr;
  bool inSwahiliName = false;  // some term occurs in the Swahili name
  // The word through which the picture was found; none when a term occurred
  // in one of the names.
  std::optional<QString> word;
};

enum class ProductPictureKind { photo, builtIn, coveredPlate, plainBox };

std::span<const ProductPictureGroup> productPictureGroups();
std::span<const ProductPicture> productPictures();

// Lower-cased; runs of anything but a-z, the apostrophe and the space are one
// space; pieces of two or more characters that are not stop words, in order.
QStringList pictureTokens(const QString& text);

// The best-scored pictures for a name, at most `limit`: a token near a name
// token scores 3, else near a word 2; a preferred group adds 0.5; equal
// scores keep table order.
std::vector<ProductPictureMatch> matchProductPictures(const QString& name, int limit,
                                                      const QStringList& preferredGroups = {});
// The one picture to give a product automatically: the best match when it
// beats the second and the product's name holds the picture's name; else none.
const ProductPicture* strongPictureMatch(const QString& name, const QStringList& preferredGroups = {});
// Pictures safe to suggest: matches that scored every token of the name, or
// whose name the product's name holds.
std::vector<ProductPictureMatch> confidentPictureMatches(const QString& name, const QStringList& preferredGroups = {},
                                                         int limit = 3);
// The groups a product's category points to ("restaurant" first for a menu
// item); never "general".
QStringList preferredPictureGroups(const QString& category, bool menuItem);
// The picker's search: pictures satisfying every term, in table order.
std::vector<ProductPictureHit> searchProductPictures(const QString& query);

const ProductPicture* productPictureById(const QString& id);
const ProductPictureGroup* productPictureGroupById(const QString& id);
// The picture unless it is absent or a "general" fallback.
const ProductPicture* chosenProductPicture(const QString& id);
ProductPictureKind resolveProductPicture(bool hasPhoto, bool plate, const QString& pictureId);

}  // namespace tovra::app::ui
