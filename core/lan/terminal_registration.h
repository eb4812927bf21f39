#pragma once
// Registration of the terminals of a workspace under an authority hub, and the
// terminal origin of a terminal record.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Registers a terminal for the scope "<hub id>/<scope id>" and answers its
// record ({id, companyId, registrationId, authorityHubId, name, kind} and,
// for a peer bound to a device, deviceId). A scope that already has a
// terminal of the same hub and kind keeps it (its record is answered, gaining
// the device id when it had none); otherwise a new terminal with a fresh id
// and registration is stored and assigned to the scope. An empty hub id or a
// kind other than "hub" or "peer" is refused with "TERMINAL_HUB_REQUIRED".
// The device id counts only for a peer, when it is not blank and is not the
// hub's id. Runs in its own savepoint.
StoreResult<nlohmann::json> register_terminal(Store& store, std::string_view authority_hub_id,
                                              std::string_view scope_id, std::string_view name,
                                              std::string_view kind,
                                              const std::optional<std::string>& device_id);

// {version: 1, terminalId, registrationId, authorityHubId} of a terminal
// record; a missing member becomes null.
nlohmann::json terminal_origin_from_json(const nlohmann::json& terminal);

}  // namespace tovra::store
