#include "app/domain/settings_normalize.h"

#include "app/domain/domain_calls.h"
#include "app/domain/json_read.h"

namespace tovra::app::domain {

nlohmann::json countrySettingsPatch(const std::string& countryCode) {
  return json_read::parseObject(domainCalls().domainCountrySettingsPatch(countryCode),
                                "country settings patch");
}

nlohmann::json mergeTovraSettingsPatch(const nlohmann::json& settings, const nlohmann::json& patch) {
  return json_read::parseObject(domainCalls().domainMergeTovraSettingsPatch(settings.dump(), patch.dump()),
                                "merged settings");
}

nlohmann::json normalizeTovraSettings(const nlohmann::json& settings) {
  return json_read::parseObject(domainCalls().domainNormalizeTovraSettings(settings.dump()),
                                "normalised settings");
}

}  // namespace tovra::app::domain
