#pragma once
// Records that change only through the guided shift and stock workflows, and
// the company settings document those rules read. guard_direct_workflow_write
// is the check every business row saved directly through the workspace API
// passes first; it only reads.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// The company's first live company_settings row (insertion order), or none.
StoreResult<std::optional<StoredRow>> company_settings_row(Store& store);
// The row's payload parsed; an empty object without a row or when the
// payload is missing, not text or not JSON.
StoreResult<nlohmann::json> company_settings_document(Store& store);
// Whether /pos/requireStockReportBeforeClose is the JSON boolean true.
StoreResult<bool> requires_stock_report_before_close(Store& store);

// True when a member of `incoming` is missing from `stored` or holds another
// JSON value (an integer never equals a decimal); members only `stored` has
// do not count.
bool row_changes_stored_row(const StoredRow& incoming, const StoredRow& stored);

// Refuses "Use the stock report or requisition action to change this
// record." for the guided tables, "Open this shift through the guided
// stock-report flow." for a new shift while a stock report is required at
// close, and "Complete the guided stock report before changing or closing
// this shift." for a change to a stored shift whose guided report exists.
StoreResult<void> guard_direct_workflow_write(Store& store, std::string_view table, const StoredRow& row);

}  // namespace tovra::store
