#include "app/ui/pictures/product_pictures.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

static void initProductPictureResources() { Q_INIT_RESOURCE(product_pictures); }

namespace tovra::app::ui {
namespace {

const QString kFallbackGroup = QStringLiteral("general");

struct Words {
  QStringList nameTokens;  // tokens of the English name, a space and the Swahili name
  QStringList words;       // English words, then Swahili words, as stored
};

struct Catalogue {
  std::vector<ProductPictureGroup> groups;
  std::vector<ProductPicture> pictures;
  QHash<QString, const ProductPicture*> byId;
  std::vector<Words> words;  // by picture index
};

QString text(const nlohmann::json& object, const char* key) {
  return QString::fromStdString(object.at(key).get<std::string>());
}

QStringList list(const nlohmann::json& object, const char* key) {
  QStringList out;
  for (const auto& item : object.at(key)) out << QString::fromStdString(item.get<std::string>());
  return out;
}

// The embedded table is part of the program: a damaged one is a build fault,
// reported loudly rather than matched against.
const Catalogue& catalogue() {
  static const Catalogue data = [] {
    initProductPictureResources();
    QFile file(QStringLiteral(":/tovra/pictures/product_pictures.json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the product picture table is missing");
    const auto json = nlohmann::json::parse(file.readAll().toStdString());
    Catalogue out;
    for (const auto& g : json.at("groups")) {
      out.groups.push_back({text(g, "id"), text(g, "en"), text(g, "sw"), list(g, "keywords")});
    }
    for (const auto& p : json.at("pictures")) {
      const QString id = text(p, "id");
      out.pictures.push_back({id, id.section(QLatin1Char('.'), 0, 0), text(p, "en"), text(p, "sw"),
                              list(p, "enWords"), list(p, "swWords"),
                              QColor::fromString(text(p, "background")).rgba()});
    }
    for (const ProductPicture& p : out.pictures) {
      out.byId.insert(p.id, &p);
      out.words.push_back({pictureTokens(p.nameEn + QLatin1Char(' ') + p.nameSw), p.wordsEn + p.wordsSw});
    }
    return out;
  }();
  return data;
}

// Equal words are near; so are words of five or more letters, at most three
// apart in length, of which one starts with the other.
bool near(const QString& a, const QString& b) {
  if (a == b) return true;
  if (std::min(a.size(), b.size()) < 5 || std::abs(a.size() - b.size()) > 3) return false;
  return a.startsWith(b) || b.startsWith(a);
}

bool nearAny(const QString& token, const QStringList& words) {
  return std::any_of(words.begin(), words.end(), [&](const QString& w) { return near(token, w); });
}

bool holdsName(const QStringList& tokens, const ProductPicture& picture) {
  for (const QString& name : {picture.nameEn, picture.nameSw}) {
    const QStringList nameTokens = pictureTokens(name);
    if (nameTokens.isEmpty()) continue;
    if (std::all_of(nameTokens.begin(), nameTokens.end(), [&](const QString& t) { return nearAny(t, tokens); })) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::span<const ProductPictureGroup> productPictureGroups() { return catalogue().groups; }
std::span<const ProductPicture> productPictures() { return catalogue().pictures; }

QStringList pictureTokens(const QString& input) {
  static const QSet<QString> stop = {
      "ya", "wa",  "za", "la",  "cha",   "vya",  "na",   "kwa",  "of",    "and",   "the",
      "a",  "kg",  "g",  "gm",  "l",     "ltr",  "ml",   "pc",   "pcs",   "pack",  "pair",
      "x",  "small", "large", "big", "ndogo", "kubwa", "drink", "drinks", "kinywaji"};
  QString lowered = input.toLower();
  QString spaced;
  spaced.reserve(lowered.size());
  bool gap = false;
  for (const QChar c : lowered) {
    const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('\'') ||
                      c == QLatin1Char(' ');
    if (keep) {
      spaced += c;
      gap = false;
    } else if (!gap) {
      spaced += QLatin1Char(' ');
      gap = true;
    }
  }
  QStringList out;
  for (const QString& piece : spaced.split(QLatin1Char(' '))) {
    if (piece.size() >= 2 && !stop.contains(piece)) out << piece;
  }
  return out;
}

std::vector<ProductPictureMatch> matchProductPictures(const QString& name, int limit,
                                                      const QStringList& preferredGroups) {
  const QStringList tokens = pictureTokens(name);
  if (tokens.isEmpty() || limit <= 0) return {};
  const Catalogue& data = catalogue();
  std::vector<ProductPictureMatch> matches;
  for (std::size_t i = 0; i < data.pictures.size(); ++i) {
    const ProductPicture& picture = data.pictures[i];
    if (picture.groupId == kFallbackGroup) continue;
    ProductPictureMatch match{&picture, 0, {}};
    for (const QString& token : tokens) {
      const double score = nearAny(token, data.words[i].nameTokens) ? 3 : nearAny(token, data.words[i].words) ? 2 : 0;
      if (score > 0) {
        match.score += score;
        match.matched << token;
      }
    }
    if (match.score <= 0) continue;
    if (preferredGroups.contains(picture.groupId)) match.score += 0.5;
    matches.push_back(std::move(match));
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](const ProductPictureMatch& a, const ProductPictureMatch& b) { return a.score > b.score; });
  if (matches.size() > static_cast<std::size_t>(limit)) matches.resize(limit);
  return matches;
}

const ProductPicture* strongPictureMatch(const QString& name, const QStringList& preferredGroups) {
  const auto best = matchProductPictures(name, 2, preferredGroups);
  if (best.empty()) return nullptr;
  if (best.size() == 2 && best[1].score >= best[0].score) return nullptr;
  return holdsName(pictureTokens(name), *best[0].picture) ? best[0].picture : nullptr;
}

std::vector<ProductPictureMatch> confidentPictureMatches(const QString& name, const QStringList& preferredGroups,
                                                         int limit) {
  const QStringList tokens = pictureTokens(name);
  std::vector<ProductPictureMatch> out;
  for (auto& match : matchProductPictures(name, static_cast<int>(productPictures().size()), preferredGroups)) {
    if (static_cast<int>(out.size()) >= limit) break;
    const bool all =
        std::all_of(tokens.begin(), tokens.end(), [&](const QString& t) { return match.matched.contains(t); });
    if (all || holdsName(tokens, *match.picture)) out.push_back(std::move(match));
  }
  return out;
}

QStringList preferredPictureGroups(const QString& category, bool menuItem) {
  QStringList out;
  if (menuItem) out << QStringLiteral("restaurant");
  const QStringList tokens = pictureTokens(category);
  for (const ProductPictureGroup& group : productPictureGroups()) {
    const QStringList names = pictureTokens(group.nameEn + QLatin1Char(' ') + group.nameSw);
    const bool points = std::any_of(tokens.begin(), tokens.end(), [&](const QString& t) {
      return nearAny(t, names) || nearAny(t, group.keywords);
    });
    if (points && !out.contains(group.id)) out << group.id;
  }
  out.removeAll(kFallbackGroup);
  return out;
}

std::vector<ProductPictureHit> searchProductPictures(const QString& query) {
  const QStringList terms = query.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (terms.isEmpty()) return {};
  std::vector<ProductPictureHit> hits;
  for (const ProductPicture& picture : productPictures()) {
    if (picture.groupId == kFallbackGroup) continue;
    const QString en = picture.nameEn.toLower(), sw = picture.nameSw.toLower();
    bool all = true, inName = false, inSwahili = false;
    std::optional<QString> word;
    for (const QString& term : terms) {
      const bool inEn = en.contains(term), inSw = sw.contains(term);
      inSwahili = inSwahili || inSw;
      if (inEn || inSw) {
        inName = true;
        continue;
      }
      std::optional<QString> found;
      for (const QStringList* list : {&picture.wordsEn, &picture.wordsSw}) {
        for (const QString& w : *list) {
          if (w.contains(term)) {
            found = w;
            break;
          }
        }
        if (found) break;
      }
      if (!found) {
        all = false;
        break;
      }
      if (!word) word = found;
    }
    if (!all) continue;
    hits.push_back({&picture, inSwahili, inName ? std::nullopt : word});
  }
  return hits;
}

const ProductPicture* productPictureById(const QString& id) {
  if (id.isEmpty()) return nullptr;
  return catalogue().byId.value(id, nullptr);
}

const ProductPictureGroup* productPictureGroupById(const QString& id) {
  for (const ProductPictureGroup& group : productPictureGroups()) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

const ProductPicture* chosenProductPicture(const QString& id) {
  const ProductPicture* picture = productPictureById(id);
  return picture != nullptr && picture->groupId != kFallbackGroup ? picture : nullptr;
}

ProductPictureKind resolveProductPicture(bool hasPhoto, bool plate, const QString& pictureId) {
  if (hasPhoto) return ProductPictureKind::photo;
  if (chosenProductPicture(pictureId) != nullptr) return ProductPictureKind::builtIn;
  return plate ? ProductPictureKind::coveredPlate : ProductPictureKind::plainBox;
}

}  // namespace tovra::app::ui
