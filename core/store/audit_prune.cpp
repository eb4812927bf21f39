#include "core/store/audit_prune.h"

#include "core/store/store.h"

namespace tovra::store {

StoreResult<std::int64_t> prune_audit_logs(Store& store, Instant now) {
  const std::string cutoff = rfc3339_millis_text(now - std::chrono::seconds(kAuditLogKeepSeconds));
  Connection& connection = store.connection();
  TOVRA_TRY(connection.execute("DELETE FROM \"audit_logs\" WHERE \"company_id\" = ?1 AND \"created_at\" < ?2",
                               {store.company_id(), cutoff}));
  const std::int64_t deleted = connection.changes();
  if (deleted > 0) store_mark_table_changed(store, "audit_logs");
  return deleted;
}

}  // namespace tovra::store
