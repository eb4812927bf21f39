#pragma once
// SQL functions registered on store connections.

#include "core/store/sqlite.h"

namespace tovra::store {

// tovra_so_balance, tovra_is_pos_receipt, tovra_is_pos_sale, tovra_lower.
SqliteResult<void> register_store_sql_functions(Connection& connection);
// tovra_initial_enrollment_guard_version, tovra_authority_guard_version,
// tovra_authority_scope_guard_version (no arguments, always 1).
SqliteResult<void> register_guard_version_functions(Connection& connection);

}  // namespace tovra::store
