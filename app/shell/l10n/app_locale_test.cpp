#include "app/shell/l10n/app_locale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "app/shell/l10n/language_picker.h"
#include "app/shell/l10n/locale_http_client.h"

namespace tovra::app::shell {
namespace {

std::optional<QString> text(const char* s) { return QString::fromUtf8(s); }

TEST(AppLocale, ParseResolveAndHeader) {
  EXPECT_EQ(TovraLocale::parse(text(" SW-tz ")), TovraLocale::swahili());
  EXPECT_EQ(TovraLocale::parse(text("en_US")), TovraLocale::english());
  EXPECT_EQ(TovraLocale::parse(text("fr")), std::nullopt);
  EXPECT_EQ(TovraLocale::parse(text("")), std::nullopt);
  EXPECT_EQ(TovraLocale::parse(std::nullopt), std::nullopt);

  const QStringList frenchThenSwahili = {QStringLiteral("fr-FR"), QStringLiteral("sw-KE")};
  EXPECT_EQ(TovraLocale::resolve(std::nullopt, frenchThenSwahili), TovraLocale::swahili());
  EXPECT_EQ(TovraLocale::resolve(text("fr"), {QStringLiteral("fr")}), TovraLocale::english());
  EXPECT_EQ(TovraLocale::resolve(text("sw"), {QStringLiteral("en-GB")}), TovraLocale::swahili());
  EXPECT_EQ(TovraLocale::resolve(std::nullopt, {}), TovraLocale::english());

  EXPECT_EQ(TovraLocale::acceptLanguage(TovraLocale::swahili()), QStringLiteral("sw,en;q=0.8"));
  EXPECT_EQ(TovraLocale::acceptLanguage(TovraLocale::english()), QStringLiteral("en"));
  EXPECT_EQ(TovraLocale::acceptLanguage(TovraLocale{QStringLiteral("fr")}), QStringLiteral("en"));
  EXPECT_TRUE(ui::isSwahili(*TovraLocale::swahili().localizations()));
}

void spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(AppLocale, FollowsTheSystemAndTheStoredCode) {
  QStringList system = {QStringLiteral("fr-FR")};
  setDeviceLocalesSource([&system] { return system; });
  {
    ProviderContainer container({overrideWithValue(storedLanguageCodeProvider, QString())});
    std::vector<TovraLocale> seen;
    auto sub = container.listen(
        appLocaleProvider, [&seen](const TovraLocale& l) { seen.push_back(l); }, true);
    EXPECT_EQ(container.read(appLocaleProvider), TovraLocale::english());

    // The system's languages change while the app runs.
    system = {QStringLiteral("sw-KE"), QStringLiteral("en-US")};
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    spin(20);
    EXPECT_EQ(container.read(appLocaleProvider), TovraLocale::swahili());
    EXPECT_EQ(seen.back(), TovraLocale::swahili());

    // And again, with a new observer after the rebuild.
    system = {QStringLiteral("en-US")};
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    spin(20);
    EXPECT_EQ(container.read(appLocaleProvider), TovraLocale::english());
  }
  {
    ProviderContainer stored({overrideWithValue(storedLanguageCodeProvider, QStringLiteral("sw"))});
    EXPECT_EQ(stored.read(appLocaleProvider), TovraLocale::swahili());
  }
  setDeviceLocalesSource({});
}

// A loopback server that answers every request with 200 and keeps the
// request's bytes.
class CapturingServer {
 public:
  CapturingServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          request_ += socket->readAll();
          if (request_.contains("\r\n\r\n")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
          }
        });
      }
    });
  }
  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(server_.serverPort())); }
  QByteArray takeRequest() { return std::exchange(request_, {}); }

 private:
  QTcpServer server_;
  QByteArray request_;
};

QByteArray sendAndCapture(LocaleHttpClient& client, CapturingServer& server, QNetworkRequest request) {
  request.setUrl(server.url());
  std::unique_ptr<QNetworkReply> reply(client.send(request));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(reply->isFinished());
  EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
  return server.takeRequest().toLower();
}

TEST(LocaleHttpClient, SetsTheHeaderOfTheMomentOnEveryRequest) {
  CapturingServer server;
  TovraLocale current = TovraLocale::english();
  auto zone = std::make_shared<QNetworkAccessManager>();
  HttpClientZone scope(zone);
  auto client = localizedHttpClient([&current] { return current; });
  EXPECT_EQ(client->inner(), zone.get());

  EXPECT_TRUE(sendAndCapture(*client, server, QNetworkRequest()).contains("accept-language: en\r\n"));

  current = TovraLocale::swahili();
  QNetworkRequest carrying;
  carrying.setRawHeader("Accept-Language", "fr-FR");
  const QByteArray sent = sendAndCapture(*client, server, carrying);
  EXPECT_TRUE(sent.contains("accept-language: sw,en;q=0.8\r\n")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("fr-fr"));
}

TEST(LanguagePicker, ModelAndChoices) {
  const ui::TovraLocalizationsEn en;
  const ui::TovraLocalizationsSw sw;
  auto model = languagePickerModel(en, std::nullopt, false);
  ASSERT_EQ(model.options.size(), 3U);
  EXPECT_EQ(model.options[0].label, QStringLiteral("Device language"));
  EXPECT_EQ(model.options[2].label, QStringLiteral("Kiswahili"));
  EXPECT_EQ(model.selected, QStringLiteral("system"));
  EXPECT_EQ(model.accessibleName, QStringLiteral("Language"));
  model = languagePickerModel(sw, QStringLiteral("sw"), true);
  EXPECT_EQ(model.options[0].label, QStringLiteral("Lugha ya kifaa"));
  EXPECT_EQ(model.options[1].label, QStringLiteral("English"));
  EXPECT_EQ(model.selected, QStringLiteral("sw"));
  EXPECT_FALSE(model.enabled);
  EXPECT_EQ(model.accessibleName, QStringLiteral("Lugha"));

  const auto system = languageCodeForChoice(QStringLiteral("system"));
  ASSERT_TRUE(system.has_value());
  EXPECT_FALSE(system->has_value());
  const auto english = languageCodeForChoice(QStringLiteral("en"));
  ASSERT_TRUE(english.has_value());
  EXPECT_EQ(english->value_or(QString()), QStringLiteral("en"));
  EXPECT_FALSE(languageCodeForChoice(QString()).has_value());

  LanguagePicker picker;
  std::vector<std::optional<QString>> stored;
  picker.setOnChoose([&stored](std::optional<QString> code) { stored.push_back(code); });
  picker.apply(languagePickerModel(en, std::nullopt, false));
  EXPECT_EQ(picker.objectName(), QStringLiteral("language.select"));
  EXPECT_EQ(picker.currentText(), QStringLiteral("Device language"));
  EXPECT_TRUE(stored.empty());  // showing a model stores nothing
  emit picker.activated(0);     // choosing the device language again keeps none stored
  emit picker.activated(2);
  ASSERT_EQ(stored.size(), 2U);
  EXPECT_EQ(stored[0], std::nullopt);
  EXPECT_EQ(stored[1], std::optional<QString>(QStringLiteral("sw")));
}

}  // namespace
}  // namespace tovra::app::shell
