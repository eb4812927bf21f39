#pragma once
// Installation grants, freeze fences and freeze proofs of operation authority.
//
// authority_installation_grants keeps the hub registrations the cloud
// returned, so an old response can never bring back a state the cloud has
// moved past; authority_freeze_fences holds one row per frozen family, scope
// and epoch; authority_freeze_proofs the immutable proofs of those freezes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Creates the grants and freeze-fence tables when missing and brings the
// fences table to its current layout.
SqliteResult<void> ensure_grant_and_fence_tables(Connection& connection);

// Records the cloud's registration of this installation as the hub. Within
// one generation a grant's state may only rise in rank; another generation is
// refused. Runs in its own savepoint.
StoreResult<void> apply_installation_grant(Store& store, const nlohmann::json& registration);

// The stored freeze proof of the command, or a new one after the freeze is
// settled with nothing outstanding. Must run outside any transaction.
StoreResult<nlohmann::json> prepare_freeze_proof(Store& store, std::string_view command_id);

// Whether the command has committed an initial enrollment fence or a freeze
// fence.
StoreResult<bool> check_authority_fences(Store& store, std::string_view command_id);

// The authority part of the backup-restore guard; must run inside a
// transaction. Deletes the company's grants when the restore may go on.
StoreResult<void> check_authority_restore(Store& store);

// pending 1, active 2, suspended 3, retired 4 (any other text ranks 4).
int installation_state_rank(std::string_view state);

// Executes an authority freeze command: checks that this installation holds
// the authority the command freezes and writes its freeze fence (a repeat of
// the same command changes nothing). Runs in its own savepoint.
StoreResult<void> commit_authority_freeze(Store& store, std::string_view command_id);

// Builds, stores and answers the freeze proof of a committed freeze.
StoreResult<nlohmann::json> build_freeze_proof(Store& store, std::string_view command_id,
                                               std::string_view device_id, std::string_view incarnation);

// What a freeze settlement leaves to do before the freeze can be proven.
struct FreezeSettlement {
  std::int64_t pending_uploads = 0;         // queued changes not yet uploaded
  std::int64_t unconfirmed_commands = 0;    // commands the cloud has not confirmed
};

// Commits the freeze a command asks for (an initial enrollment for
// "authority.enroll", an authority freeze otherwise), refuses the family's
// other commands of this device still in custody, and answers what is still
// outstanding. Must start outside any transaction.
StoreResult<FreezeSettlement> settle_authority_freeze(Store& store, std::string_view command_id);

}  // namespace tovra::store
