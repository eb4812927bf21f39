#pragma once
// Test fixtures of this folder: a small country catalogue served in place of
// the native one, and a recorder of the arguments a stand-in call received.

#include <string>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain::testing {

// Kenya first, so that "the catalogue's first country" and the default
// region of "TZ" differ. XYZ has a symbol but no decimals.
inline constexpr const char* kCatalogueJson = R"({
  "countries": [
    {"code": "KE", "name": "Kenya", "currency": "KES", "callingCode": "254", "nationalDigits": 9,
     "mobilePrefixes": ["7", "1"], "tax": {"label": "VAT", "ratePercent": 16, "pricesIncludeTax": true},
     "taxIdLabel": "KRA PIN", "vatNumberLabel": null, "taxAuthority": "KRA", "vatReturnDueDay": 20.9,
     "mobileMoneyNetworks": ["M-Pesa"], "timezone": "Africa/Nairobi"},
    {"code": "TZ", "name": "Tanzania", "currency": "TZS", "callingCode": "255", "nationalDigits": 9,
     "mobilePrefixes": ["6", "7"], "tax": {"label": "VAT", "ratePercent": 18, "pricesIncludeTax": false},
     "taxIdLabel": "TIN", "vatNumberLabel": "VRN", "taxAuthority": "TRA", "vatReturnDueDay": 20,
     "mobileMoneyNetworks": ["M-Pesa", "Tigo Pesa"], "timezone": "Africa/Dar_es_Salaam"},
    {"code": "OTHER", "name": "Other", "currency": "USD", "callingCode": "", "nationalDigits": 0,
     "mobilePrefixes": [], "tax": "none", "taxIdLabel": "Tax ID", "taxAuthority": "",
     "vatReturnDueDay": 0, "mobileMoneyNetworks": [], "timezone": "UTC"}
  ],
  "currencies": [
    {"code": "TZS", "symbol": "TSh", "displayDecimals": 0},
    {"code": "KES", "symbol": "KSh", "displayDecimals": 2},
    {"code": "USD", "symbol": "$", "displayDecimals": 2},
    {"code": "KWD", "symbol": "KD", "displayDecimals": 3},
    {"code": "XYZ", "symbol": "X"}
  ]
})";

// Serves kCatalogueJson as the native catalogue. The catalogue is read once
// per process, so this must run before the first lookup.
inline void installCatalogue() {
  domainCalls().domainCountryCatalogue = [] { return std::string(kCatalogueJson); };
}

}  // namespace tovra::app::domain::testing
