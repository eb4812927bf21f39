#include "core/bridge/jobs/pending.h"

#include <nlohmann/json.hpp>

#include "core/bridge/workspace_read.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/json_text.h"
#include "core/store/pending_queue.h"

namespace tovra::bridge {

Result<std::string> pending_mutations_job(store::Store& store) {
  auto mutations = store::list_pending_mutations(store.connection(), store.company_id());
  if (!mutations) return std::unexpected(Error(mutations.error()));
  nlohmann::json listed = nlohmann::json::array();
  for (const store::PendingMutation& mutation : *mutations) {
    listed.push_back({
        {"company_id", store.company_id()},
        {"created_at", mutation.created_at},
        {"id", mutation.id},
        {"operation", mutation.operation},
        // The payload travels as a JSON text inside a string, never nested.
        {"payload", mutation.payload ? nlohmann::json(store::canonical_json(*mutation.payload)) : nlohmann::json()},
        {"record_id", mutation.record_id},
        {"table", mutation.table},
    });
  }
  return store::canonical_json(listed);
}

Result<std::int64_t> pending_mutation_count_job(store::Store& store) {
  auto count = store::count_pending_mutations(store.connection(), store.company_id());
  if (!count) return std::unexpected(Error(count.error()));
  return *count;
}

Result<std::vector<std::string>> pending_record_ids_job(store::Store& store, const std::string& table) {
  auto ids = store::pending_mutation_record_ids(store.connection(), store.company_id(), table);
  if (!ids) return std::unexpected(Error(ids.error()));
  return std::move(*ids);
}

Result<std::int64_t> undeliverable_mutation_count_job(store::Store& store) {
  auto count = store::count_undeliverable_mutations(store);
  if (!count) return std::unexpected(Error(count.error()));
  return *count;
}

Result<std::int64_t> purge_undeliverable_mutations_job(WorkspaceRegistry& registry, std::int64_t handle) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto deleted = store::delete_undeliverable_mutations(*workspace->store);
  if (!deleted) return std::unexpected(Error(deleted.error()));
  return *deleted;
}

// ---- Bridge functions

Result<std::string> api::pending_mutations(ReadHandle handle) {
  return run_workspace_read(handle, [](store::Store& store) { return pending_mutations_job(store); });
}

Result<std::int64_t> api::pending_mutation_count(ReadHandle handle) {
  return run_workspace_read(handle, [](store::Store& store) { return pending_mutation_count_job(store); });
}

Result<std::vector<std::string>> api::pending_record_ids(ReadHandle handle, std::string table) {
  return run_workspace_read(handle, [&](store::Store& store) { return pending_record_ids_job(store, table); });
}

Result<std::int64_t> api::undeliverable_mutation_count(ReadHandle handle) {
  return run_workspace_read(handle, [](store::Store& store) { return undeliverable_mutation_count_job(store); });
}

Result<std::int64_t> api::purge_undeliverable_mutations(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return purge_undeliverable_mutations_job(registry, handle); });
}

}  // namespace tovra::bridge
