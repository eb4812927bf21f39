#include "core/bridge/jobs/lan_outbox.h"

#include "core/bridge/workspace_thread.h"
#include "core/lan/hub_connection.h"
#include "core/lan/lan_history.h"
#include "core/store/pending_queue.h"

namespace tovra::bridge {

Result<std::vector<store::PendingMutation>> list_outbox_job(WorkspaceRegistry& registry, std::int64_t handle) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  store::Store& store = *workspace->store;
  auto mutations = store::list_pending_mutations(store.connection(), store.company_id());
  if (!mutations) return std::unexpected(Error(mutations.error()));
  return std::move(*mutations);
}

Result<store::ReplenishmentCapability> replenishment_capability_job(WorkspaceRegistry& registry,
                                                                    std::int64_t handle) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto capability = store::read_replenishment_capability(*workspace->store);
  if (!capability) return std::unexpected(Error(capability.error()));
  return *capability;
}

Result<std::optional<std::int64_t>> hub_schema_version_job(WorkspaceRegistry& registry, std::int64_t handle,
                                                           const std::string& hub_binding) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto version = store::hub_binding_schema_version(*workspace->store, hub_binding);
  if (!version) return std::unexpected(Error(version.error()));
  return *version;
}

Result<std::int64_t> settle_outbox_job(WorkspaceRegistry& registry, std::int64_t handle,
                                       const std::vector<std::string>& ids) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  store::Store& store = *workspace->store;
  if (!ids.empty()) {
    auto forgotten = store::forget_pending_mutations(store.connection(), store.company_id(), ids);
    if (!forgotten) return std::unexpected(Error(forgotten.error()));
    store::store_mark_table_changed(store, "pending_mutations");
  }
  auto count = store::count_pending_mutations(store.connection(), store.company_id());
  if (!count) return std::unexpected(Error(count.error()));
  return *count;
}

// ---- Bridge functions

Result<std::optional<std::int64_t>> api::lan_hub_schema_version(std::int64_t handle, std::string connection_json) {
  auto connection = lan::parse_hub_connection(connection_json);
  if (!connection) return std::unexpected(connection.error());
  return run_on_workspace_thread([handle, binding = lan::payload_digest(*connection)](WorkspaceRegistry& registry) {
    return hub_schema_version_job(registry, handle, binding);
  });
}

}  // namespace tovra::bridge
