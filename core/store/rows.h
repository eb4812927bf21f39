#pragma once
// The row layer of the business tables beyond the single-row read and upsert
// of row_operations.h: the company's live rows, the rows of a document, the
// saleable products, and the hooked row save that every write of the
// workspace jobs goes through.
//
// A save (store_save_row) runs in a savepoint of its own: the row check and
// guard first (nothing written when they refuse), then the retired-identity
// check and, for the app's own business writes, the stock adjustment reasons,
// then the upsert, then the after-write hook. A failure anywhere rolls back
// everything the save wrote, and the changed-table note with it.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/row_operations.h"
#include "core/store/store.h"

namespace tovra::store {

// The hooks the row save calls around one write, in this order. An empty slot
// does nothing (a guard that is empty passes, a context that is empty is
// none).
struct RowWriteHooks {
  // Before anything is written; a refusal ends the save.
  std::function<StoreResult<void>(Store& store, std::string_view table, const StoredRow& row)> guard_write;
  // Before a row with a text id is written, with the id.
  std::function<StoreResult<void>(Store& store, std::string_view table, const std::string& id)>
      capture_before_image;
  // After a row with a text id was written, with the operation it reports
  // (row_write_operation).
  std::function<StoreResult<void>(Store& store, std::string_view table, std::string_view operation,
                                  const std::string& id, const StoredRow& row)>
      after_write;
  // Who made the write, when known.
  std::function<std::optional<ActivityContext>()> activity_context;
};

// A table bound for writing: the binding, its hooks, a check applied to every
// row before the save (the refusal text, or none to pass), and the business
// mark that turns on the checks made only for the app's own writes.
struct RowWrite {
  BoundTable bound;
  RowWriteHooks hooks;
  std::function<std::optional<std::string>(const StoredRow& row)> row_check;
  bool business = false;
};

// The operation a written row reports: "delete" when deleted_at is text that
// is not blank, else "insert" when version is the integer 1, else "update".
std::string_view row_write_operation(const StoredRow& row);

// The refusal of a stock adjustment's reason; none when the reason may be
// picked. A reason and note are compared after trimming white space.
std::optional<std::string> stock_adjustment_reason_refusal(const std::string& reason, const std::string& note);

// Saves the row in a savepoint of its own, calling the hooks (see the top of
// this file). Refusals: the guard's text; "This record was deleted in the
// cloud. Recreate it with a new identity." for a retired identity; for a
// business write of a new stock adjustment, the reason refusals; the
// upsert's checks (row_operations.h).
StoreResult<void> store_save_row(const RowWrite& write, const StoredRow& row);

// The row check first (a refusal fails as a WriteRefused with its text and
// nothing is written), then store_save_row.
StoreResult<void> store_save_row_checked(const RowWrite& write, const StoredRow& row);

// Every result row of the statement (stepped from where it stands) as a
// StoredRow of the table, as read_stored_row reads one; the result columns
// are looked up by name once for the whole statement.
StoreResult<std::vector<StoredRow>> read_stored_rows(const TableDescriptor& table, Statement& statement);

// The live rows of the store's company (deleted_at null; a table without that
// column has only live rows), in insertion order.
StoreResult<std::vector<StoredRow>> store_list_live_rows(const BoundTable& bound);

// The live products of the company that are active and sold at the till, in
// insertion order. `bound` must be the products table.
StoreResult<std::vector<StoredRow>> list_sellable_products(const BoundTable& bound);

// The rows of the table as one compact JSON array text (keys in byte order).
std::string rows_json_text(const std::vector<StoredRow>& rows);

// A JSON value as a script engine turns it into a string: a string as it is,
// "true"/"false", a number in script number form (shortest round trip, no
// exponent below 1e21, "NaN"/"Infinity" never arise from JSON), an array as
// its elements' texts joined by "," (null elements as ""), an object as
// "[object Object]", null as "null".
std::string script_value_text(const nlohmann::json& value);

}  // namespace tovra::store
