#include "core/store/row_purge.h"

#include <fmt/format.h>

#include "core/store/store.h"

namespace tovra::store {

StoreResult<std::int64_t> delete_rows_by_id(const BoundTable& bound, const std::vector<std::string>& ids) {
  Store& store = *bound.store;
  Connection& connection = store.connection();
  // The table name comes from the schema descriptor, never from the caller.
  const std::string sql = fmt::format("DELETE FROM {} WHERE \"company_id\" = ?1 AND \"id\" = ?2",
                                      quote_identifier(bound.table->name));
  std::int64_t total = 0;
  for (const std::string& id : ids) {
    Statement statement = TOVRA_TRY(connection.cached(sql));
    statement.bind(1, store.company_id()).bind(2, id);
    TOVRA_TRY(statement.run());
    total += connection.changes();
  }
  if (total > 0) store_mark_table_changed(store, bound.table->name);
  return total;
}

}  // namespace tovra::store
