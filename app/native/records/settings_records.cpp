#include "app/native/records/settings_records.h"

#include <QByteArray>

namespace tovra::app::native {
namespace {

std::string textOr(const QJsonObject& object, const char* key, const char* fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString().toStdString() : std::string(fallback);
}

double numberOr0(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isDouble() ? value.toDouble() : 0.0;
}

bool flag(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toBool(false);
}

std::optional<std::string> optionalText(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isString()) return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace

bridge::DomainTaxSettings taxSettingsFrom(const QJsonValue& tax) {
  const QJsonObject object = tax.isObject() ? tax.toObject() : QJsonObject();
  return bridge::DomainTaxSettings{
      flag(object, "enabled"),
      textOr(object, "label", "VAT"),
      textOr(object, "mode", "disabled"),
      numberOr0(object, "ratePercent"),
      textOr(object, "registrationNumber", ""),
      textOr(object, "rounding", "nearest"),
  };
}

bridge::DomainLoyaltySettings loyaltySettingsFrom(const QJsonValue& loyalty) {
  if (!loyalty.isObject()) return bridge::DomainLoyaltySettings{false, 0, 0, 0};
  const QJsonObject object = loyalty.toObject();
  return bridge::DomainLoyaltySettings{flag(object, "enabled"), numberOr0(object, "earnPercent"),
                                       numberOr0(object, "pointValue"),
                                       numberOr0(object, "minimumRedeemPoints")};
}

bridge::DomainWeightBarcodeSettings appWeightBarcodeSettings() {
  return bridge::DomainWeightBarcodeSettings{{"20", "21", "22"}, 5, 5, 2, "price"};
}

std::optional<std::vector<uint8_t>> imageDataUrlBytes(const QString& url) {
  if (!url.startsWith(QLatin1String("data:image/"))) return std::nullopt;
  const qsizetype comma = url.indexOf(QLatin1Char(','));
  if (comma < 0 || !url.left(comma).endsWith(QLatin1String(";base64"))) return std::nullopt;
  auto decoded =
      QByteArray::fromBase64Encoding(url.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
  return std::vector<uint8_t>(decoded.decoded.begin(), decoded.decoded.end());
}

bridge::DomainDocumentBranding brandingFrom(const QJsonValue& branding,
                                            std::optional<std::string> companyName) {
  const QJsonObject object = branding.isObject() ? branding.toObject() : QJsonObject();
  const QJsonValue logo = object.value(QLatin1String("logoDataUrl"));
  return bridge::DomainDocumentBranding{
      optionalText(object, "accentColor"),
      std::move(companyName),
      logo.isString() ? imageDataUrlBytes(logo.toString()) : std::nullopt,
      textOr(object, "theme", "modern"),
      optionalText(object, "companyAddress"),
      optionalText(object, "companyPhone"),
      optionalText(object, "companyEmail"),
      optionalText(object, "companyWebsite"),
      optionalText(object, "companyTaxId"),
      optionalText(object, "footerText"),
  };
}

}  // namespace tovra::app::native
