#pragma once
// Whether an object that came back from the hub names this installation's
// replica (cloud_replica_identity).
#include <nlohmann/json.hpp>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// False when the identity table does not exist or the object's company_id is
// not the store's company; otherwise whether (company, replica_id,
// replica_incarnation) is this store's identity. A missing or non-text member
// matches nothing.
StoreResult<bool> report_names_this_replica(Store& store, const nlohmann::json& object);

}  // namespace tovra::store
