#include "core/sync/retired_records_report.h"

#include "core/store/store.h"

namespace tovra::store {

StoreResult<nlohmann::json> retired_records_report(Store& store) {
  Connection& connection = store.connection();
  TOVRA_TRY(connection.exec(
      "CREATE TABLE IF NOT EXISTS sync_retired_records (\n        company_id TEXT NOT NULL, table_name TEXT NOT "
      "NULL, record_id TEXT NOT NULL,\n        PRIMARY KEY(company_id, table_name, record_id))"));
  Statement statement = TOVRA_TRY(connection.prepare(
      "SELECT table_name,record_id FROM sync_retired_records WHERE company_id=?1 ORDER BY table_name,record_id"));
  statement.bind(1, store.company_id());
  nlohmann::json records = nlohmann::json::array();
  while (TOVRA_TRY(statement.step())) {
    records.push_back({{"tableName", statement.column_text(0)}, {"recordId", statement.column_text(1)}});
  }
  return nlohmann::json{{"version", 1}, {"companyId", store.company_id()}, {"records", std::move(records)}};
}

}  // namespace tovra::store
