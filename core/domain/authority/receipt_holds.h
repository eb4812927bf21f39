#pragma once
// Operation receipt holds: back-office operation receipts of this company
// that this build cannot read yet are parked here, in the order they arrived,
// until a later build replays them (ORDER BY rowid) and deletes each once
// applied.

#include <nlohmann/json.hpp>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

SqliteResult<void> ensure_operation_receipt_holds(Connection& connection);

// Parks a receipt as canonical JSON text under its text `id`. A receipt
// already held keeps its first text; one without a text `id` is not stored.
// Neither is an error. A receipt that cannot be written as JSON text (a
// string that is not UTF-8) is refused with "Invalid operation receipt.".
// Runs in the caller's savepoint.
StoreResult<void> hold_operation_receipt(Store& store, const nlohmann::json& receipt);

}  // namespace tovra::store
