#pragma once
// The report of the identities the synchronisation retired for good
// (sync_retired_records), as the workspace hands it out.
#include <nlohmann/json.hpp>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// {"version": 1, "companyId": ..., "records": [{"tableName", "recordId"}, ...]}
// for the store's company, ordered by table name, then record id. Creates the
// table when it is missing.
StoreResult<nlohmann::json> retired_records_report(Store& store);

}  // namespace tovra::store
