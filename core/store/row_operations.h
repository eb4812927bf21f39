#pragma once
// Row operations on business tables: a table of the schema descriptor bound
// to a store, the read of one row by id and the checked save of one row.
// Table and column names come only from the descriptor; values are bound.

#include <optional>
#include <string_view>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

// A business table of the descriptor bound to a store. The store must outlive
// it.
struct BoundTable {
  Store* store = nullptr;
  const TableDescriptor* table = nullptr;
};

// UnknownTable when the descriptor has no such table; touches no database.
StoreResult<BoundTable> bind_schema_table(Store& store, std::string_view table);

// The row with this id (any company, deleted rows included), or none.
StoreResult<std::optional<StoredRow>> store_get_row(const BoundTable& bound, std::string_view id);

// Inserts the row, or updates the columns it carries on the stored row with
// the same id, and marks the table changed. The check before: the row is an
// object with a non-empty text id whose members are all columns of the table
// holding scalars (UnknownColumn / UnsupportedValue), and whose company_id,
// when present, is the store's.
StoreResult<void> store_save_row_checked(const BoundTable& bound, const StoredRow& row);

}  // namespace tovra::store
