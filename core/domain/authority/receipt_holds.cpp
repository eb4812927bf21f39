#include "core/domain/authority/receipt_holds.h"

#include "core/store/json_text.h"
#include "core/store/store.h"

namespace tovra::store {

SqliteResult<void> ensure_operation_receipt_holds(Connection& connection) {
  return connection.exec(
      "CREATE TABLE IF NOT EXISTS operation_receipt_holds(company_id TEXT NOT NULL,receipt_id TEXT NOT NULL,"
      "receipt_json TEXT NOT NULL,PRIMARY KEY(company_id,receipt_id))");
}

StoreResult<void> hold_operation_receipt(Store& store, const nlohmann::json& receipt) {
  TOVRA_TRY(ensure_operation_receipt_holds(store.connection()));
  SqlValue id = nullptr;
  if (receipt.is_object()) {
    auto found = receipt.find("id");
    if (found != receipt.end() && found->is_string()) id = found->get<std::string>();
  }
  // canonical_json mends text that is not UTF-8; a held receipt must replay
  // exactly as it came, so such a receipt is refused instead.
  try {
    (void)receipt.dump();
  } catch (const nlohmann::json::exception&) {
    return refuse("Invalid operation receipt.");
  }
  std::string text = canonical_json(receipt);
  TOVRA_TRY(store.connection().execute("INSERT OR IGNORE INTO operation_receipt_holds VALUES(?1,?2,?3)",
                                       {store.company_id(), std::move(id), std::move(text)}));
  return {};
}

}  // namespace tovra::store
