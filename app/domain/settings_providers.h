#pragma once
// The shop's currency and region as the workspace settings give them.
//
// Both are also kept as process-wide side values that money formatting
// (setShopCurrency) and the phone and tax labels (shopRegion) read. Every
// emission of the shell's settingsProvider updates them once
// installSettingsSideEffects() has run (start-up calls it; reading either
// provider below installs it too), and each provider sets its value again
// whenever it is rebuilt.
#include <string>

#include "app/domain/country_profile.h"
#include "app/native/entities/entities.g.h"
#include "app/shell/providers_core.h"

namespace tovra::app::domain {

// The settings' currency as stored (untrimmed, possibly blank), or "TZS"
// when there are no settings; hands it to setShopCurrency.
extern shell::Provider<std::string> currencyProvider;
// ShopRegion::fromPayload of the settings' payload (the default region
// without settings); stores it with setShopRegion.
extern shell::Provider<ShopRegion> shopRegionProvider;

// Sets the shop currency and region from one settings value (none: "TZS"
// and the default region).
void applySettingsSideEffects(const std::optional<native::SettingsEntity>& settings);
// Makes every emission of settingsProvider apply them.
void installSettingsSideEffects();

}  // namespace tovra::app::domain
