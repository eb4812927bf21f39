#include "core/store/retired_records.h"

#include "core/store/store.h"

namespace tovra::store {

StoreResult<bool> is_record_retired(Store& store, std::string_view table, std::string_view record_id) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("sync_retired_records"))) return false;
  std::int64_t found = TOVRA_TRY(connection.query_int64(
      "SELECT EXISTS(SELECT 1 FROM sync_retired_records WHERE company_id=?1 AND table_name=?2 "
      "AND record_id=?3)",
      {store.company_id(), std::string(table), std::string(record_id)}));
  return found != 0;
}

}  // namespace tovra::store
