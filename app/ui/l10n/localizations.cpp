#include "app/ui/l10n/localizations.h"

#include <QObject>
#include <utility>

namespace tovra::app::ui {

namespace {

// Holds the installed catalogue as a child of its scope, so the catalogue
// lives exactly as long as the scope.
class CatalogueHolder final : public QObject {
 public:
  CatalogueHolder(QObject* scope, std::shared_ptr<const TovraLocalizations> catalogue)
      : QObject(scope), catalogue_(std::move(catalogue)) {
    setObjectName(QString::fromLatin1(kName));
  }
  static constexpr const char* kName = "tovra.l10n.catalogue";
  const std::shared_ptr<const TovraLocalizations>& catalogue() const { return catalogue_; }
  void setCatalogue(std::shared_ptr<const TovraLocalizations> catalogue) {
    catalogue_ = std::move(catalogue);
  }

 private:
  std::shared_ptr<const TovraLocalizations> catalogue_;
};

CatalogueHolder* holderOf(const QObject* object) {
  for (QObject* child : object->children()) {
    if (child->objectName() == QLatin1String(CatalogueHolder::kName)) {
      if (auto* holder = dynamic_cast<CatalogueHolder*>(child)) return holder;
    }
  }
  return nullptr;
}

}  // namespace

QString LocaleTag::canonicalLanguage() const {
  const QString code = languageCode.toLower();
  // Language codes that were withdrawn and replaced by others.
  static const std::pair<const char*, const char*> kReplaced[] = {
      {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}, {"tl", "fil"}, {"sh", "sr"}};
  for (const auto& [old, current] : kReplaced) {
    if (code == QLatin1String(old)) return QString::fromLatin1(current);
  }
  return code;
}

QString LocaleTag::toString() const {
  QString out = languageCode;
  if (!countryCode.isEmpty()) out += u'_' + countryCode;
  return out;
}

const QList<LocaleTag>& supportedLocales() {
  static const QList<LocaleTag> kLocales = {LocaleTag{QStringLiteral("en"), {}, {}},
                                            LocaleTag{QStringLiteral("sw"), {}, {}}};
  return kLocales;
}

bool isSupportedLocale(const LocaleTag& locale) {
  const QString language = locale.canonicalLanguage();
  return language == u"en" || language == u"sw";
}

std::shared_ptr<const TovraLocalizations> lookupTovraLocalizations(const LocaleTag& locale) {
  const QString language = locale.canonicalLanguage();
  if (language == u"en") return std::make_shared<TovraLocalizationsEn>();
  if (language == u"sw") return std::make_shared<TovraLocalizationsSw>();
  throw UnsupportedLocaleError(
      ("TovraLocalizations.delegate failed to load unsupported locale \"" + locale.toString() +
       "\". This is likely an issue with the localizations generation tool. Please report it with a "
       "reproducible sample app and the configuration of the catalogue generator that was used.")
          .toStdString());
}

void installLocalizations(QObject* scope, std::shared_ptr<const TovraLocalizations> catalogue) {
  if (scope == nullptr) return;
  CatalogueHolder* holder = holderOf(scope);
  if (!catalogue) {
    delete holder;
    return;
  }
  if (holder != nullptr) {
    holder->setCatalogue(std::move(catalogue));
  } else {
    new CatalogueHolder(scope, std::move(catalogue));
  }
}

std::shared_ptr<const TovraLocalizations> l10n(const QObject* context) {
  for (const QObject* object = context; object != nullptr; object = object->parent()) {
    if (const CatalogueHolder* holder = holderOf(object)) return holder->catalogue();
  }
  return std::make_shared<TovraLocalizationsEn>();
}

bool isSwahili(const TovraLocalizations& catalogue) {
  return dynamic_cast<const TovraLocalizationsSw*>(&catalogue) != nullptr;
}

}  // namespace tovra::app::ui
