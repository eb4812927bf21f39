#pragma once

// The app's text catalogues, English and Swahili. The texts live in
// catalogue_en.json and catalogue_sw.json beside this file; the build turns
// them into the classes declared in the generated header.

#include <QString>
#include <memory>
#include <stdexcept>

#include "app/ui/l10n/message_args.h"
#include "app/ui/l10n/tovra_localizations_generated.h"

class QObject;

namespace tovra::app::ui {

// A locale as the platform reports it: a language code and optional script
// and country codes ("sw", "sw_KE").
struct LocaleTag {
  QString languageCode;
  QString scriptCode;
  QString countryCode;

  // The language code with deprecated codes replaced by their current ones
  // ("iw" becomes "he"), in lower case.
  QString canonicalLanguage() const;
  // The language, then the country behind an underscore when there is one.
  QString toString() const;
};

// Thrown when a catalogue is asked for a language it does not have.
class UnsupportedLocaleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "en" and "sw", in this order.
const QList<LocaleTag>& supportedLocales();

// True exactly when the locale's language is "en" or "sw".
bool isSupportedLocale(const LocaleTag& locale);

// A new catalogue for the locale's language (region and script ignored).
// Throws UnsupportedLocaleError for any other language.
std::shared_ptr<const TovraLocalizations> lookupTovraLocalizations(const LocaleTag& locale);

// What the root view's localization scope asks of the catalogue: which
// locales it serves and the catalogue of one, ready at once.
struct TovraLocalizationsDelegate {
  bool isSupported(const LocaleTag& locale) const { return isSupportedLocale(locale); }
  std::shared_ptr<const TovraLocalizations> load(const LocaleTag& locale) const {
    return lookupTovraLocalizations(locale);
  }
  bool shouldReload(const TovraLocalizationsDelegate& /*previous*/) const { return false; }
};

// Installs a catalogue on a widget (as a rule the root view); every object
// below it reaches the catalogue through l10n. Installing again replaces it;
// an empty pointer removes it. The scope keeps the catalogue alive.
void installLocalizations(QObject* scope, std::shared_ptr<const TovraLocalizations> catalogue);

// The catalogue installed on the nearest of the context and its ancestors;
// a new English catalogue when none is installed (or the context is null).
std::shared_ptr<const TovraLocalizations> l10n(const QObject* context);

// True exactly when the catalogue is the Swahili one: for what follows the
// language besides its texts (the locale that writes dates and month names).
bool isSwahili(const TovraLocalizations& catalogue);

// A constant text of the catalogue, as a value: tables name their texts by
// it and read them in the language of the catalogue at hand.
using CatalogueText = QString (TovraLocalizations::*)() const;

}  // namespace tovra::app::ui
