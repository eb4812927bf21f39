#include "core/sync/replica_report_match.h"

#include "core/store/store.h"

namespace tovra::store {

namespace {

SqlValue text_or_null(const nlohmann::json& object, const char* key) {
  auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return nullptr;
  return member->get<std::string>();
}

}  // namespace

StoreResult<bool> report_names_this_replica(Store& store, const nlohmann::json& object) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists("cloud_replica_identity"))) return false;
  if (!object.is_object()) return false;
  auto company = object.find("company_id");
  if (company == object.end() || !company->is_string() || *company != store.company_id()) return false;
  return TOVRA_TRY(connection.query_int64(
             "SELECT EXISTS(SELECT 1 FROM cloud_replica_identity WHERE company_id=?1 AND device_id=?2 AND "
             "incarnation=?3)",
             {store.company_id(), text_or_null(object, "replica_id"), text_or_null(object, "replica_incarnation")})) !=
         0;
}

}  // namespace tovra::store
