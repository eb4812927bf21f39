#pragma once
// Store-side replica bookkeeping: the tables that keep the application state
// a replica reports as evidence (sync_application_state,
// bootstrap_snapshot_descriptors, terminal_application_state), and the replica
// incarnation of this installation (cloud_replica_identity).
//
// The state tables may only be created inside the transaction that also
// writes the dataset they describe, so evidence never outlives its data.

#include <string>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kEvidenceMustCommitWithDataset =
    "Application evidence must commit with its dataset.";

// Creates the three state tables; refused (and nothing executed) while the
// connection is outside any transaction or savepoint.
StoreResult<void> ensure_application_state_tables(Store& store);

// The incarnation of (store company, device id): a random version 4 UUID,
// created on first use inside its own savepoint and stable afterwards.
StoreResult<std::string> cloud_replica_incarnation(Store& store, std::string_view device_id);

}  // namespace tovra::store
