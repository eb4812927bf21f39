#include "app/shell/l10n/locale_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tovra::app::shell {

namespace {

thread_local std::shared_ptr<QNetworkAccessManager> zoneClient;

}  // namespace

LocaleHttpClient::LocaleHttpClient(std::shared_ptr<QNetworkAccessManager> inner,
                                   std::function<QString()> acceptLanguage)
    : inner_(std::move(inner)), acceptLanguage_(std::move(acceptLanguage)) {}

LocaleHttpClient::~LocaleHttpClient() = default;

QNetworkReply* LocaleHttpClient::send(QNetworkRequest request, const QByteArray& verb,
                                      const QByteArray& body) {
  request.setRawHeader(QByteArrayLiteral("accept-language"), acceptLanguage_().toUtf8());
  if (closed_) {
    // A closed client sends nothing: the reply fails at once.
    request.setUrl(QUrl());
  }
  return inner_->sendCustomRequest(request, verb, body);
}

void LocaleHttpClient::close() {
  closed_ = true;
  inner_->clearConnectionCache();
}

HttpClientZone::HttpClientZone(std::shared_ptr<QNetworkAccessManager> client)
    : previous_(std::move(zoneClient)) {
  zoneClient = std::move(client);
}

HttpClientZone::~HttpClientZone() { zoneClient = std::move(previous_); }

std::shared_ptr<QNetworkAccessManager> HttpClientZone::current() { return zoneClient; }

std::unique_ptr<LocaleHttpClient> localizedHttpClient(std::function<TovraLocale()> locale) {
  auto inner = HttpClientZone::current();
  if (!inner) inner = std::make_shared<QNetworkAccessManager>();
  return std::make_unique<LocaleHttpClient>(
      std::move(inner), [locale = std::move(locale)] { return TovraLocale::acceptLanguage(locale()); });
}

std::unique_ptr<LocaleHttpClient> localizedHttpClient(ProviderContainer& container) {
  return localizedHttpClient([&container] { return container.read(appLocaleProvider); });
}

}  // namespace tovra::app::shell
