#include "app/shell/l10n/app_locale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>

#include "app/shell/device_prefs.h"

namespace tovra::app::shell {

namespace {

std::function<QStringList()>& deviceLocalesSource() {
  static std::function<QStringList()> source;
  return source;
}

// Sees the application's locale-change event and calls back; the event
// filter sits on the application object and lets every event through.
class LocaleObserver final : public QObject {
 public:
  explicit LocaleObserver(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  ~LocaleObserver() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }

  // Stops calling back; the owner then deletes the observer later, since
  // it may be disposed of from inside its own callback.
  void disarm() { armed_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (armed_ && event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (armed_) onChange_();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> onChange_;
  bool armed_ = true;
};

}  // namespace

const std::vector<TovraLocale>& TovraLocale::supported() {
  static const std::vector<TovraLocale> kSupported = {english(), swahili()};
  return kSupported;
}

std::optional<TovraLocale> TovraLocale::parse(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  static const QRegularExpression kSeparator(QStringLiteral("[-_]"));
  const QString language = text->trimmed().toLower().split(kSeparator).value(0);
  for (const TovraLocale& locale : supported()) {
    if (locale.languageCode == language) return locale;
  }
  return std::nullopt;
}

TovraLocale TovraLocale::resolve(const std::optional<QString>& storedCode, const QStringList& deviceLocales) {
  if (auto stored = parse(storedCode)) return *stored;
  for (const QString& device : deviceLocales) {
    if (auto locale = parse(device)) return *locale;
  }
  return english();
}

QString TovraLocale::acceptLanguage(const TovraLocale& locale) {
  return locale.languageCode == u"sw" ? QStringLiteral("sw,en;q=0.8") : QStringLiteral("en");
}

std::shared_ptr<const ui::TovraLocalizations> TovraLocale::localizations() const {
  return ui::lookupTovraLocalizations(ui::LocaleTag{languageCode, {}, {}});
}

void setDeviceLocalesSource(std::function<QStringList()> source) {
  deviceLocalesSource() = std::move(source);
}

Provider<QString> storedLanguageCodeProvider("storedLanguageCode", [](Ref& ref) {
  const auto& prefs = ref.watch(devicePreferencesProvider);
  if (const DevicePreferences* loaded = prefs.valueOrNull(); loaded != nullptr && loaded->languageCode) {
    return QString::fromStdString(*loaded->languageCode);
  }
  return QString();
});

Provider<QStringList> deviceLocalesProvider("deviceLocales", [](Ref& ref) {
  ProviderContainer* container = &ref.container();
  auto* observer = new LocaleObserver([container] { container->invalidate(deviceLocalesProvider); });
  ref.onDispose([observer] {
    observer->disarm();
    observer->deleteLater();
  });
  if (const auto& source = deviceLocalesSource()) return source();
  return QLocale::system().uiLanguages();
});

Provider<TovraLocale> appLocaleProvider("appLocale", [](Ref& ref) {
  const QString stored = ref.watch(storedLanguageCodeProvider);
  const QStringList device = ref.watch(deviceLocalesProvider);
  return TovraLocale::resolve(stored.isEmpty() ? std::nullopt : std::optional<QString>(stored), device);
});

}  // namespace tovra::app::shell
