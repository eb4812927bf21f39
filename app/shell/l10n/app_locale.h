#pragma once

// The app locale: English or Swahili, from the language stored in the
// device preferences, else the operating system's languages, else English.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/shell/providers_core.h"
#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

// A supported locale: a bare language code, "en" or "sw".
struct TovraLocale {
  QString languageCode;

  static TovraLocale english() { return {QStringLiteral("en")}; }
  static TovraLocale swahili() { return {QStringLiteral("sw")}; }
  // English and Swahili, in this order.
  static const std::vector<TovraLocale>& supported();

  // The supported locale a text names ("SW-tz", "en_US", " sw "), or none.
  static std::optional<TovraLocale> parse(const std::optional<QString>& text);
  // The stored code when it names a supported locale, else the first device
  // locale that does, else English.
  static TovraLocale resolve(const std::optional<QString>& storedCode, const QStringList& deviceLocales);
  // The "accept-language" value for requests made in this locale.
  static QString acceptLanguage(const TovraLocale& locale);

  // A new catalogue of this locale's language.
  std::shared_ptr<const ui::TovraLocalizations> localizations() const;

  friend bool operator==(const TovraLocale&, const TovraLocale&) = default;
};

// The language code stored in the device preferences: "en", "sw" or empty
// for none (follow the device); empty while the preferences load.
extern Provider<QString> storedLanguageCodeProvider;

// The operating system's preferred locales, in its order ("sw-KE", "en-US").
// Computed again whenever the system reports changed locales.
extern Provider<QStringList> deviceLocalesProvider;

// The app locale; changes at once when the stored code or the device locales
// change.
extern Provider<TovraLocale> appLocaleProvider;

// Where deviceLocalesProvider reads the system's locales; a test replaces it
// (an empty function restores the platform's list).
void setDeviceLocalesSource(std::function<QStringList()> source);

}  // namespace tovra::app::shell
