#include "app/domain/settings_providers.h"

#include <gtest/gtest.h>

#include "app/domain/domain_test_fixtures.h"
#include "app/domain/format_money.h"
#include "app/shell/providers_records.h"

namespace tovra::app::domain {
namespace {

using shell::ProviderContainer;
using shell::StreamSink;

std::optional<native::SettingsEntity> settingsOf(std::string currency, std::optional<std::string> payload) {
  native::SettingsEntity s;
  s.currency = std::move(currency);
  s.payload = std::move(payload);
  return s;
}

// A container whose settings are the given value.
std::unique_ptr<ProviderContainer> withSettings(std::optional<native::SettingsEntity> settings) {
  return std::make_unique<ProviderContainer>(std::vector<shell::Override>{
      shell::overrideWithValue(shell::settingsProvider, std::move(settings))});
}

class SettingsProviders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::installCatalogue(); }
};

TEST_F(SettingsProviders, CurrencyIsStoredTextWhileMoneyFormattingFallsBackToTzs) {
  struct Case {
    std::optional<native::SettingsEntity> settings;
    std::string provided;
    std::string formatting;
  };
  const Case cases[] = {
      {std::nullopt, "TZS", "TZS"},
      {settingsOf("KES", std::nullopt), "KES", "KES"},
      {settingsOf("  ", std::nullopt), "  ", "TZS"},
      {settingsOf(" usd ", std::nullopt), " usd ", "usd"},
  };
  for (const auto& c : cases) {
    setShopCurrency("EUR");
    auto container = withSettings(c.settings);
    EXPECT_EQ(container->read(currencyProvider), c.provided);
    EXPECT_EQ(shopCurrency(), c.formatting) << "[" << c.provided << "]";
  }
}

TEST_F(SettingsProviders, RegionComesFromThePayloadOrTheDefault) {
  struct Case {
    std::optional<std::string> payload;
    std::string country;
  };
  const Case cases[] = {
      {std::nullopt, "TZ"}, {"", "TZ"}, {"not json", "TZ"}, {"[1]", "TZ"},
      {R"({"region":{"country":"KE"}})", "KE"},
  };
  for (const auto& c : cases) {
    auto container = withSettings(settingsOf("KES", c.payload));
    EXPECT_EQ(container->read(shopRegionProvider).country.code, c.country) << c.payload.value_or("<none>");
    EXPECT_EQ(shopRegion().country.code, c.country);
  }
}

TEST_F(SettingsProviders, EverySettingsEmissionSetsBothSideValues) {
  installSettingsSideEffects();
  ASSERT_TRUE(shell::settingsEmissionHook());
  shell::settingsEmissionHook()(settingsOf("KES", R"({"region":{"country":"KE"}})"));
  EXPECT_EQ(shopCurrency(), "KES");
  EXPECT_EQ(shopRegion().country.code, "KE");
  shell::settingsEmissionHook()(std::nullopt);
  EXPECT_EQ(shopCurrency(), "TZS");
  EXPECT_EQ(shopRegion().country.code, "TZ");
}

}  // namespace
}  // namespace tovra::app::domain
