#pragma once
// The store side of the application reports that a till hands to its hub:
// the reports still waiting for an acknowledgement, whether an object from
// the hub names this replica, and recording the hub's acknowledgement.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/bridge/registry.h"

namespace tovra::bridge {

// The unacknowledged report bodies of the store company as compact JSON
// texts, by replica id and incarnation; creates the report tables on first
// use.
Result<std::vector<std::string>> unacknowledged_reports_job(WorkspaceRegistry& registry, std::int64_t handle);
// Whether the object's company_id, replica_id and replica_incarnation are
// this store's replica identity; false without an identity table.
Result<bool> report_matches_replica_job(WorkspaceRegistry& registry, std::int64_t handle,
                                        const nlohmann::json& object);
// Marks the report acknowledged when the acknowledgement confirms it; else
// "The acknowledgement does not confirm this application report." and the
// report keeps waiting.
Result<void> acknowledge_report_job(WorkspaceRegistry& registry, std::int64_t handle, const nlohmann::json& report,
                                    const nlohmann::json& acknowledgement);

}  // namespace tovra::bridge
