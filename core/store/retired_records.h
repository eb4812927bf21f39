#pragma once
// Records retired for good by the synchronisation (sync_retired_records).
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Whether (store company, table, record id) has been retired; false while the
// table does not exist.
StoreResult<bool> is_record_retired(Store& store, std::string_view table, std::string_view record_id);

}  // namespace tovra::store
