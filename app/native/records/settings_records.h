// Records the app builds from the company settings document, and the fixed
// settings it sends for weighed goods.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/generated/records.h"

namespace tovra::app::native {

// From the settings document's "tax" object, whose keys are the record's
// field names. A missing or unreadable object gives tax off, "VAT",
// "disabled", rate 0, no registration number and "nearest" rounding; a key
// that is missing or of the wrong type gives that same default.
bridge::DomainTaxSettings taxSettingsFrom(const QJsonValue& tax);

// From the settings document's "loyalty" object ("enabled", "earnPercent",
// "pointValue", "minimumRedeemPoints"): a missing number is 0; a missing or
// unreadable object is loyalty off with every number 0.
bridge::DomainLoyaltySettings loyaltySettingsFrom(const QJsonValue& loyalty);

// What the app always sends to read a weight barcode: prefixes "20", "21",
// "22", a 5-digit item code, a 5-digit value with 2 decimals, read as a price
// (13-digit codes: prefix, item code and value, then the check digit).
bridge::DomainWeightBarcodeSettings appWeightBarcodeSettings();

// The branding of printed documents from the settings document's "branding"
// map and the company name. "theme" defaults to "modern"; the logo is the
// image of "logoDataUrl" when that is a readable base64 image data URL, and
// absent otherwise. Texts that are missing or not texts are absent.
bridge::DomainDocumentBranding brandingFrom(const QJsonValue& branding,
                                            std::optional<std::string> companyName);

// The bytes of a "data:image/...;base64,..." URL; absent for anything else
// or for base64 that does not decode.
std::optional<std::vector<uint8_t>> imageDataUrlBytes(const QString& url);

}  // namespace tovra::app::native
