#include "core/store/pending_mutations.h"

#include "core/store/json_text.h"

namespace tovra::store {

SqliteResult<void> upsert_pending_mutation(Connection& connection, std::string_view company_id,
                                           const PendingMutation& mutation) {
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT INTO \"pending_mutations\" (\"id\", \"company_id\", \"table\", \"operation\", "
      "\"record_id\", \"payload\", \"created_at\", \"sequence\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
      "COALESCE((SELECT MAX(\"sequence\") FROM \"pending_mutations\"), 0) + 1) "
      "ON CONFLICT(\"id\") DO UPDATE SET \"company_id\" = excluded.\"company_id\", "
      "\"table\" = excluded.\"table\", \"operation\" = excluded.\"operation\", "
      "\"record_id\" = excluded.\"record_id\", \"payload\" = excluded.\"payload\", "
      "\"created_at\" = excluded.\"created_at\", "
      "\"sequence\" = COALESCE(\"pending_mutations\".\"sequence\", excluded.\"sequence\")"));
  std::optional<std::string> payload;
  if (mutation.payload) payload = canonical_json(*mutation.payload);
  stmt.bind(1, mutation.id).bind(2, company_id).bind(3, mutation.table).bind(4, mutation.operation);
  stmt.bind(5, mutation.record_id).bind(6, payload).bind(7, mutation.created_at);
  return stmt.run();
}

}  // namespace tovra::store
