#include "app/domain/settings_providers.h"

#include "app/domain/format_money.h"
#include "app/shell/providers_records.h"

namespace tovra::app::domain {

namespace {

const native::SettingsEntity* currentSettings(shell::Ref& ref) {
  const auto* value = ref.watch(shell::settingsProvider).valueOrNull();
  return value != nullptr && value->has_value() ? &**value : nullptr;
}

}  // namespace

void applySettingsSideEffects(const std::optional<native::SettingsEntity>& settings) {
  setShopCurrency(settings ? settings->currency : std::string("TZS"));
  setShopRegion(ShopRegion::fromPayload(settings ? settings->payload : std::nullopt));
}

void installSettingsSideEffects() { shell::settingsEmissionHook() = applySettingsSideEffects; }

shell::Provider<std::string> currencyProvider("currencyProvider", [](shell::Ref& ref) {
  installSettingsSideEffects();
  const auto* settings = currentSettings(ref);
  std::string currency = settings != nullptr ? settings->currency : std::string("TZS");
  setShopCurrency(currency);
  return currency;
});

shell::Provider<ShopRegion> shopRegionProvider("shopRegionProvider", [](shell::Ref& ref) {
  installSettingsSideEffects();
  const auto* settings = currentSettings(ref);
  ShopRegion region = ShopRegion::fromPayload(settings != nullptr ? settings->payload : std::nullopt);
  setShopRegion(region);
  return region;
});

}  // namespace tovra::app::domain
