#pragma once
// The company settings document built, merged and normalised by the native
// settings rules. Settings cross the bridge as JSON text.

#include <nlohmann/json.hpp>
#include <string>

namespace tovra::app::domain {

// The settings patch for a country (currency, tax defaults, region).
nlohmann::json countrySettingsPatch(const std::string& countryCode);
// Throws the native error as native::BridgeException; an answer that is not
// a JSON object throws native::DecodingError.
nlohmann::json mergeTovraSettingsPatch(const nlohmann::json& settings, const nlohmann::json& patch);
nlohmann::json normalizeTovraSettings(const nlohmann::json& settings);

}  // namespace tovra::app::domain
