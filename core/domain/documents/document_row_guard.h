#pragma once
// The check that every single-row write of a document's header or line table
// passes before it is saved. Once a document is enrolled in its version
// history, its governed content changes only through the document path; a
// row write may still change what the history does not govern (status,
// times, received quantities). Quotes under review or conversion are not
// changed at all. The check only reads.

#include <string_view>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Nothing, or a refusal: "Converted quote status is fixed by its
// authoritative result", the quote locks (document_edit_view.h),
// "SYNC_DOCUMENT_RESOLUTION_REQUIRED" with or without its explanation, or
// "Missing enrolled document". Tables that are neither document nor line
// tables pass.
StoreResult<void> guard_document_row_write(Store& store, std::string_view table, const StoredRow& row);

// Whether the document has at least one node in its history.
StoreResult<bool> document_has_history(Store& store, std::string_view table, std::string_view record_id);

}  // namespace tovra::store
