#include "core/sync/application_state.h"

#include "core/store/store.h"
#include "core/store/uuid.h"

namespace tovra::store {

StoreResult<void> ensure_application_state_tables(Store& store) {
  if (!store.connection().in_transaction()) return refuse(std::string(kEvidenceMustCommitWithDataset));
  TOVRA_TRY(store.connection().exec(
      "CREATE TABLE IF NOT EXISTS sync_application_state("
      "company_id TEXT NOT NULL,replica_id TEXT NOT NULL,state_json TEXT NOT NULL,"
      "PRIMARY KEY(company_id,replica_id));"
      "CREATE TABLE IF NOT EXISTS bootstrap_snapshot_descriptors("
      "company_id TEXT NOT NULL,id TEXT NOT NULL,descriptor_json TEXT NOT NULL,"
      "PRIMARY KEY(company_id,id));"
      "CREATE TABLE IF NOT EXISTS terminal_application_state("
      "company_id TEXT NOT NULL,replica_id TEXT NOT NULL,state_json TEXT NOT NULL,"
      "PRIMARY KEY(company_id,replica_id));"));
  return {};
}

StoreResult<std::string> cloud_replica_incarnation(Store& store, std::string_view device_id) {
  return store_in_savepoint(store, [&]() -> StoreResult<std::string> {
    Connection& connection = store.connection();
    TOVRA_TRY(connection.exec(
        "CREATE TABLE IF NOT EXISTS cloud_replica_identity("
        "company_id TEXT NOT NULL,device_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
        "PRIMARY KEY(company_id,device_id))"));
    // A row stored earlier wins; the new UUID is then discarded.
    TOVRA_TRY(connection.execute(
        "INSERT OR IGNORE INTO cloud_replica_identity(company_id,device_id,incarnation) VALUES(?1,?2,?3)",
        {store.company_id(), std::string(device_id), uuid_v4()}));
    Statement read = TOVRA_TRY(connection.cached(
        "SELECT incarnation FROM cloud_replica_identity WHERE company_id=?1 AND device_id=?2"));
    read.bind_all(store.company_id(), device_id);
    if (!TOVRA_TRY(read.step())) return std::unexpected(StoreError(sqlite_error(SQLITE_ERROR, "replica incarnation was not stored")));
    return read.column_text(0);
  });
}

}  // namespace tovra::store
