#include "core/lan/terminal_registration.h"

#include "core/lan/terminal_origins.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/text.h"
#include "core/store/uuid.h"

namespace tovra::store {

using nlohmann::json;

StoreResult<json> register_terminal(Store& store, std::string_view authority_hub_id,
                                    std::string_view scope_id, std::string_view name, std::string_view kind,
                                    const std::optional<std::string>& device_id) {
  if (authority_hub_id.empty() || (kind != "hub" && kind != "peer")) return refuse("TERMINAL_HUB_REQUIRED");
  std::optional<std::string> device;
  if (kind == "peer" && device_id) {
    const std::string_view trimmed = trim_unicode_whitespace(*device_id);
    if (!trimmed.empty() && trimmed != authority_hub_id) device = std::string(trimmed);
  }
  return store_in_savepoint(store, [&]() -> StoreResult<json> {
    auto assigned = TOVRA_TRY(local_terminal_assignment(store, authority_hub_id, scope_id));
    if (assigned && json_member(*assigned, "authorityHubId") == authority_hub_id &&
        json_member(*assigned, "kind") == kind) {
      if (device && json_member(*assigned, "deviceId").is_null()) {
        (*assigned)["deviceId"] = *device;
        TOVRA_TRY(apply_terminal_origin_facts(store, kWorkspaceTerminals, *assigned));
      }
      return std::move(*assigned);
    }
    json record = {{"id", uuid_v4()},
                   {"companyId", store.company_id()},
                   {"registrationId", uuid_v4()},
                   {"authorityHubId", authority_hub_id},
                   {"name", name},
                   {"kind", kind}};
    if (device) record["deviceId"] = *device;
    TOVRA_TRY(apply_terminal_origin_facts(store, kWorkspaceTerminals, record));
    std::string scope(authority_hub_id);
    scope += '/';
    scope += scope_id;
    TOVRA_TRY(store.connection().execute(
        "INSERT INTO local_terminal_assignments VALUES(?1,?2,?3) ON CONFLICT(company_id,scope) DO UPDATE SET "
        "terminal_id=excluded.terminal_id",
        {store.company_id(), scope, record["id"].get<std::string>()}));
    return record;
  });
}

json terminal_origin_from_json(const json& terminal) {
  return json{{"version", 1},
              {"terminalId", json_member(terminal, "id")},
              {"registrationId", json_member(terminal, "registrationId")},
              {"authorityHubId", json_member(terminal, "authorityHubId")}};
}

}  // namespace tovra::store
