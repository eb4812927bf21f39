#include "core/domain/documents/document_projection.h"

#include "core/store/store.h"

namespace tovra::store {

StoreResult<void> snapshot_from_source(Store& store, std::string_view table, std::string_view record_id) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("sync_document_projection_blocked"))) return {};
  TOVRA_TRY(connection.execute(
      "DELETE FROM sync_document_projection_blocked WHERE company_id=?1 AND table_name=?2 AND record_id=?3",
      {store.company_id(), std::string(table), std::string(record_id)}));
  return {};
}

}  // namespace tovra::store
