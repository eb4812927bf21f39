#pragma once
// Projection of a document's history onto its business rows.
//
// This build keeps the history authoritative and does not yet re-project it
// onto header and line rows; snapshot_from_source does the part every caller
// relies on today: the document is no longer blocked from projection.

#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Rebuilds the document snapshot of (table, record) from its stored rows and
// clears the document's projection block.
StoreResult<void> snapshot_from_source(Store& store, std::string_view table, std::string_view record_id);

}  // namespace tovra::store
