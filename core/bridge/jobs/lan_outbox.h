#pragma once
// The store side of a till's outbox towards its LAN hub: reading the queued
// changes, what the till knows about the hub (its replenishment capability
// and the schema version recorded for a hub binding), and settling the queue
// once the hub has answered. The network side sends these jobs one after
// another; other jobs may run between them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/registry.h"
#include "core/lan/replenishment_capability.h"
#include "core/store/pending_mutations.h"

namespace tovra::bridge {

// The store company's queued changes in delivery order.
Result<std::vector<store::PendingMutation>> list_outbox_job(WorkspaceRegistry& registry, std::int64_t handle);
Result<store::ReplenishmentCapability> replenishment_capability_job(WorkspaceRegistry& registry,
                                                                    std::int64_t handle);
// None when the till never learned a version for the binding.
Result<std::optional<std::int64_t>> hub_schema_version_job(WorkspaceRegistry& registry, std::int64_t handle,
                                                           const std::string& hub_binding);
// Deletes exactly these ids (all or none; ids no longer queued are no error),
// marks pending_mutations changed when the list was not empty, and answers
// how many changes are left, changes queued meanwhile included.
Result<std::int64_t> settle_outbox_job(WorkspaceRegistry& registry, std::int64_t handle,
                                       const std::vector<std::string>& ids);

using api::lan_hub_schema_version;

}  // namespace tovra::bridge
