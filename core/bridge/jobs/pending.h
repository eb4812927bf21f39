#pragma once
// The jobs that read the workspace's queue of changes waiting for upload
// (pending_mutations) and purge the changes the cloud never accepts. Each
// works for the company of the open workspace's store.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bridge/registry.h"

namespace tovra::bridge {

// ---- Read bodies (run_workspace_read: on a reader, or on the workspace
// thread inside the app's transaction)

// The queue in delivery order as one compact JSON array of objects with
// company_id, created_at, id, operation, payload (the payload's compact JSON
// text, or null), record_id and table.
Result<std::string> pending_mutations_job(store::Store& store);
Result<std::int64_t> pending_mutation_count_job(store::Store& store);
// The distinct record ids queued for the table (not looked up in the schema).
Result<std::vector<std::string>> pending_record_ids_job(store::Store& store, const std::string& table);
Result<std::int64_t> undeliverable_mutation_count_job(store::Store& store);

// ---- Job bodies (run on the workspace thread)

// Deletes the queued changes of the undeliverable tables, answers how many.
Result<std::int64_t> purge_undeliverable_mutations_job(WorkspaceRegistry& registry, std::int64_t handle);

using api::pending_mutations;
using api::pending_mutation_count;
using api::pending_record_ids;
using api::undeliverable_mutation_count;
using api::purge_undeliverable_mutations;

}  // namespace tovra::bridge
