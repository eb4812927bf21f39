#pragma once
// Turning a JSON row that synchronisation carries (camelCase or snake_case
// members) into a stored row of a business table, and the camelCase to
// snake_case key converter it uses.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// UnknownTable for a table outside the descriptor; "Missing conversion row"
// when `row` is not an object. Keeps the members whose snake_case name is a
// column (a null into a NOT NULL column becomes "" for TEXT and 0 otherwise),
// sets company_id to the store's, and fills the still missing NOT NULL
// columns without a default (created_at / updated_at
// "1970-01-01T00:00:00Z", status "draft", other TEXT "", others 0).
StoreResult<StoredRow> stored_row_from_json(Store& store, std::string_view table, const nlohmann::json& row);

// Adds the placeholders of the NOT NULL columns without a default that `row`
// lacks (see above); present members, nulls included, are left alone.
void fill_required_columns(const TableDescriptor& table, StoredRow& row);

// "unitPrice" -> "unit_price": each ASCII capital becomes "_" and its
// lower-case letter; everything else is copied unchanged.
std::string snake_case_key(std::string_view key);

}  // namespace tovra::store
