#pragma once
// The storage side of operation authority: the enrollment floors and freeze
// fences tables and the runtime guard triggers that keep builds without the
// authority rules from writing an enrolled workspace. Every store open (file,
// in-memory, fresh schema and migrations) runs maintain_authority_schema, so
// the guards of an enrolled workspace never depend on which layer opened it.
// The authority rules themselves live in core/domain/authority.
//
// Every function runs inside whatever transaction or savepoint its caller
// holds, unless its comment says otherwise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/schema_trigger.h"
#include "core/store/sqlite.h"

namespace tovra::store {

// The operation-authority schema check of every store open: registers the
// guard-version SQL functions, brings older floors and freeze-fence tables to
// their current layout and backfills the floors (and so the guard triggers)
// from the installed authorities. Opens its own transaction for the backfill
// when none is open and rolls it back on failure.
SqliteResult<void> maintain_authority_schema(Connection& connection);

// Adds the columns that earlier stores lack to authority_enrollment_floors
// (the table must exist).
SqliteResult<void> upgrade_enrollment_floors(Connection& connection);

// Raises the floor of (company, family, scope) and installs the runtime guard
// triggers. A floor only rises: a lower epoch, or another authority at the
// same epoch, leaves it unchanged; at the same epoch and authority a missing
// incarnation is filled in. An empty or absent scope means company-wide.
SqliteResult<void> upsert_enrollment_floor(Connection& connection, std::string_view company_id,
                                           std::string_view operation_family,
                                           const std::optional<std::string>& scope_location_id,
                                           std::string_view authority, std::int64_t authority_epoch,
                                           const std::optional<std::string>& authority_incarnation);

// Brings `table` to the layout with scope_location_id by rebuilding it with
// `create_sql`, copying `earlier_columns` and '' as the scope. Does nothing
// when the column is already there.
SqliteResult<void> upgrade_authority_scope(Connection& connection, std::string_view table,
                                           std::string_view create_sql,
                                           std::string_view earlier_columns);

// The initial enrollment freeze: on INSERT, UPDATE and DELETE of every
// business table, a trigger that aborts unless the connection's
// tovra_initial_enrollment_guard_version() answers 1.
SqliteResult<void> create_initial_enrollment_triggers(Connection& connection);

// The two triggers that refuse any UPDATE or DELETE of the rows of `table`,
// one of authority_initial_proofs, authority_initial_releases and
// authority_freeze_proofs (another table is a programming fault and throws
// std::logic_error). The table must exist.
SqliteResult<void> create_immutable_record_triggers(Connection& connection, std::string_view table);

// Every trigger the functions above and the guard sets may create.
std::vector<TriggerDefinition> authority_triggers();

// The CREATE statements of the floors and freeze-fence tables (with IF NOT
// EXISTS).
extern const char* const kEnrollmentFloorsCreateSql;
extern const char* const kFreezeFencesCreateSql;

}  // namespace tovra::store
