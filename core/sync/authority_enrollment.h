#pragma once
// Initial authority enrollment: the first authority of an operation family.
// The hub freezes the family locally (an initial fence plus triggers that stop
// every connection without the current enrollment guard from writing any
// business table), proves the freeze to the cloud with an immutable proof,
// and keeps the cloud's release, also immutable, once the authority is
// active.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/authority/operation_authority.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Records the initial fence of the command's family and installs the
// enrollment triggers; a repeat of the same command changes nothing. Runs in
// its own savepoint. Reach it through commit_initial_enrollment.
StoreResult<void> freeze_initial_enrollment(Store& store, std::string_view command_id);

// Refuses inside a transaction ("Commit initial enrollment outside a business
// transaction."), else freeze_initial_enrollment.
StoreResult<void> commit_initial_enrollment(Store& store, std::string_view command_id);

// The stored enrollment proof of this installation, or a new one after the
// freeze. Must run outside any transaction.
StoreResult<nlohmann::json> prepare_initial_enrollment_proof(Store& store, std::string_view command_id);

// Builds, stores and answers the enrollment proof of a frozen command.
StoreResult<nlohmann::json> build_initial_enrollment_proof(Store& store, std::string_view command_id,
                                                           std::string_view device_id,
                                                           std::string_view incarnation);

// Checks the cloud's release against this installation and keeps it. Must
// run outside any transaction.
StoreResult<void> release_initial_enrollment(Store& store, std::string_view command_id,
                                             const nlohmann::json& release);

// The guarded write of a release (in its own savepoint); an equal retry
// succeeds without writing.
StoreResult<void> record_initial_release(Store& store, std::string_view command_id, const nlohmann::json& release,
                                         std::string_view incarnation, std::string_view device_id);

// Commands of this device whose enrollment waits for its release.
StoreResult<std::vector<std::string>> initial_enrollments_awaiting_release(Store& store,
                                                                           std::string_view device_id);

// activation <= release cursor <= the report's pull cursor.
bool cursor_window_holds(const Cursor& activation, const nlohmann::json& report, const Cursor& release);

// Refuses the family's operations while its initial fence has no release:
// "Initial cloud authority enrollment is awaiting reconciliation.".
StoreResult<void> initial_enrollment_fence(Store& store, std::string_view operation_family);

}  // namespace tovra::store
