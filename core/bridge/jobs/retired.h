#pragma once
// The retired identities of the workspace and the hard delete of local
// sign-in rows with their queued changes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/registry.h"

namespace tovra::bridge {

// The only tables whose rows may be removed outright.
inline constexpr std::string_view kPurgeableTables[] = {"app_users", "local_credentials"};

// The refusal of a purge of any other table; none for a purgeable one.
std::optional<Error> purge_refusal(std::string_view table);

// One JSON object: table name -> the retired record ids of that table, both
// in ascending order.
Result<std::string> retired_records_job(WorkspaceRegistry& registry, std::int64_t handle);

// Deletes the rows and their queued changes in one savepoint: all or nothing.
Result<PurgeOutcome> purge_local_rows_in_store(store::Store& store, std::string_view table,
                                               const std::vector<std::string>& ids);
Result<PurgeOutcome> purge_local_rows_job(WorkspaceRegistry& registry, std::int64_t handle,
                                          const std::string& table, const std::vector<std::string>& ids);

using api::retired_records;
using api::purge_local_rows;

}  // namespace tovra::bridge
