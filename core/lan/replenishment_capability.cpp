#include "core/lan/replenishment_capability.h"

#include "core/store/store.h"

namespace tovra::store {

StoreResult<ReplenishmentCapability> read_replenishment_capability(Store& store) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("lan_replenishment_capability"))) return ReplenishmentCapability{};
  // A row that cannot be read counts as no row: only the probe may fail.
  auto statement = connection.prepare(
      "SELECT advertised, enabled FROM lan_replenishment_capability WHERE company_id=?1");
  if (!statement) return ReplenishmentCapability{};
  statement->bind(1, store.company_id());
  auto found = statement->step();
  if (!found || !*found) return ReplenishmentCapability{};
  return ReplenishmentCapability{sql_flag_is_set(statement->column_value(0)),
                                 sql_flag_is_set(statement->column_value(1))};
}

}  // namespace tovra::store
