#pragma once

// Every cloud client of the app sends its requests through a
// LocaleHttpClient, so each request tells the cloud which language to answer
// in: the app locale at the moment the request is sent.

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <functional>
#include <memory>

#include "app/shell/l10n/app_locale.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tovra::app::shell {

class LocaleHttpClient {
 public:
  // acceptLanguage is asked once per request, when it is sent.
  LocaleHttpClient(std::shared_ptr<QNetworkAccessManager> inner, std::function<QString()> acceptLanguage);
  ~LocaleHttpClient();
  LocaleHttpClient(const LocaleHttpClient&) = delete;
  LocaleHttpClient& operator=(const LocaleHttpClient&) = delete;

  // Sets "accept-language" (replacing any value the request carries) and
  // sends the request through the inner client. The caller owns the reply.
  QNetworkReply* send(QNetworkRequest request, const QByteArray& verb = QByteArrayLiteral("GET"),
                      const QByteArray& body = {});
  // Closes the inner client: its connections are dropped; later sends fail.
  void close();

  QNetworkAccessManager* inner() const { return inner_.get(); }

 private:
  std::shared_ptr<QNetworkAccessManager> inner_;
  std::function<QString()> acceptLanguage_;
  bool closed_ = false;
};

// Supplies the inner client of every localizedHttpClient made while it
// lives (on this thread), as tests and the app's network set-up do; without
// one, each client makes its own network access manager.
class HttpClientZone {
 public:
  explicit HttpClientZone(std::shared_ptr<QNetworkAccessManager> client);
  ~HttpClientZone();
  HttpClientZone(const HttpClientZone&) = delete;
  HttpClientZone& operator=(const HttpClientZone&) = delete;

  static std::shared_ptr<QNetworkAccessManager> current();

 private:
  std::shared_ptr<QNetworkAccessManager> previous_;
};

// A client whose requests carry acceptLanguage of the locale that `locale`
// answers when each request is sent.
std::unique_ptr<LocaleHttpClient> localizedHttpClient(std::function<TovraLocale()> locale);

// The same, reading the app locale from a provider container per request.
std::unique_ptr<LocaleHttpClient> localizedHttpClient(ProviderContainer& container);

}  // namespace tovra::app::shell
