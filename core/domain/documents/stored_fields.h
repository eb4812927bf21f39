#pragma once
// Stored fields of a saved document: a row that the app marks with
// `__from_stored` keeps the stored values of the members the marker names,
// and its status and version follow the stored row.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// Applies the `__from_stored` marker of `row` (a business row of `table`) in
// place, just before the row is saved; writes nothing to the store. The marker
// is removed first and never reaches the store. With a stored row of the same
// id: each member named in the marker's `fields` takes its stored value; the
// status becomes the marker's mapping of the stored status, else the row's
// own, else the stored one (for a sales order, only a reopen, cancel or
// return to draft may change the stored status); the version becomes the
// stored version plus one. Fails only on an unknown table or a failed read.
StoreResult<void> stored_fields_from_json(Store& store, std::string_view table, nlohmann::json& row);

// The status a document edit may give a sales order stored with `stored`:
// the candidate when it is "open", "cancelled" or "draft" or equals the
// stored status, else the stored status.
std::string sales_order_edit_status(std::string_view stored, std::string_view candidate);

}  // namespace tovra::store
