#include "app/native/records/settings_records.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace tovra::app::native {
namespace {

QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object().value("v"); }

TEST(SettingsRecords, TaxSettingsFillDefaults) {
  const bridge::DomainTaxSettings defaults{false, "VAT", "disabled", 0, "", "nearest"};
  EXPECT_EQ(taxSettingsFrom(QJsonValue()), defaults);
  EXPECT_EQ(taxSettingsFrom(QJsonValue(QStringLiteral("tax"))), defaults);
  EXPECT_EQ(taxSettingsFrom(QJsonArray{1}), defaults);

  EXPECT_EQ(taxSettingsFrom(json(R"({"v":{"enabled":true,"label":"GST","mode":"inclusive","ratePercent":18,
                                     "registrationNumber":"TIN-1","rounding":"up"}})")),
            (bridge::DomainTaxSettings{true, "GST", "inclusive", 18, "TIN-1", "up"}));
  // Keys that are missing or of the wrong type take their defaults.
  EXPECT_EQ(taxSettingsFrom(json(R"({"v":{"enabled":"yes","ratePercent":"16","mode":"exclusive"}})")),
            (bridge::DomainTaxSettings{false, "VAT", "exclusive", 0, "", "nearest"}));
}

TEST(SettingsRecords, LoyaltySettingsMissingNumbersAreZero) {
  EXPECT_EQ(loyaltySettingsFrom(QJsonValue()), (bridge::DomainLoyaltySettings{false, 0, 0, 0}));
  EXPECT_EQ(loyaltySettingsFrom(json(R"({"v":{"enabled":true,"earnPercent":2,"pointValue":0.5}})")),
            (bridge::DomainLoyaltySettings{true, 2, 0.5, 0}));
}

TEST(SettingsRecords, WeighedGoodsSettingsAreFixed) {
  EXPECT_EQ(appWeightBarcodeSettings(),
            (bridge::DomainWeightBarcodeSettings{{"20", "21", "22"}, 5, 5, 2, "price"}));
}

TEST(SettingsRecords, BrandingFromTheSettingsMap) {
  auto branding = brandingFrom(json(R"({"v":{"accentColor":"#0F766E","companyPhone":"+255 1",
                                        "logoDataUrl":"data:image/png;base64,AAEC","footerText":7}})"),
                               std::string("Duka"));
  EXPECT_EQ(branding.theme, "modern");
  EXPECT_EQ(branding.companyName, "Duka");
  EXPECT_EQ(branding.accentColor, "#0F766E");
  EXPECT_EQ(branding.companyPhone, "+255 1");
  EXPECT_EQ(branding.logo, (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_FALSE(branding.footerText);  // not a text
  EXPECT_FALSE(branding.companyAddress);

  auto plain = brandingFrom(QJsonValue(), std::nullopt);
  EXPECT_EQ(plain.theme, "modern");
  EXPECT_FALSE(plain.logo);
  EXPECT_FALSE(plain.companyName);
}

TEST(SettingsRecords, OnlyBase64ImageDataUrlsGiveLogoBytes) {
  EXPECT_EQ(imageDataUrlBytes("data:image/jpeg;base64,/w=="), (std::vector<uint8_t>{0xff}));
  for (const char* url : {"", "data:image/png;base64,", "data:image/png,AAEC", "DATA:image/png;base64,AAEC",
                          "data:text/plain;base64,AAEC", "data:image/png;base64,@@@", "https://x/logo.png"})
    EXPECT_FALSE(imageDataUrlBytes(url)) << url;
}

}  // namespace
}  // namespace tovra::app::native
