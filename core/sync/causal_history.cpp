#include "core/sync/causal_history.h"

#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/sync/causal_sync.h"

namespace tovra::store {

StoreResult<void> record_causal_node(Store& store, std::string_view table, std::string_view record_id,
                                     std::string_view field, const CausalNode& node,
                                     const std::optional<std::string>& command_id, bool accepted,
                                     std::string_view origin) {
  TOVRA_TRY(ensure_sync_causal_nodes_table(store));
  Connection& connection = store.connection();
  const std::string company = store.company_id();
  const std::string parents_text = canonical_json(nlohmann::json(node.parents));
  const std::string value_text = canonical_json(node.value);

  Statement existing = TOVRA_TRY(connection.cached(
      "SELECT parents,value FROM sync_causal_nodes WHERE company_id=?1 AND table_name=?2 AND record_id=?3 "
      "AND field_name=?4 AND operation_id=?5"));
  existing.bind_all(company, table, record_id, field, node.operation_id);
  if (!TOVRA_TRY(existing.step())) {
    existing.reset();
    SqlValue custody = nullptr;
    if (origin == "hub") custody = std::string("hub");
    TOVRA_TRY(connection.execute(
        "INSERT INTO sync_causal_nodes(company_id,table_name,record_id,field_name,operation_id,parents,value,actor,"
        "command_id,accepted,custody_hub,error) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,NULL)",
        {company, std::string(table), std::string(record_id), std::string(field), node.operation_id, parents_text,
         value_text, node.actor, command_id.value_or(std::string()), std::int64_t{accepted ? 1 : 0}, custody}));
    return {};
  }

  // The same operation id must carry the same content; stored texts are
  // compared as JSON values so a different number spelling is no conflict.
  const std::string stored_parents = existing.column_text(0);
  const std::string stored_value = existing.column_text(1);
  existing.reset();
  JsonParseResult parents = parse_json_limited(stored_parents);
  JsonParseResult value = parse_json_limited(stored_value);
  if (!parents.ok() || !value.ok() || parents.value != nlohmann::json(node.parents) || value.value != node.value) {
    return refuse(std::string(kCausalIdentityReused));
  }
  if (!accepted) return {};
  TOVRA_TRY(connection.execute(
      "UPDATE sync_causal_nodes SET accepted=1,actor=?6,error=NULL WHERE company_id=?1 AND table_name=?2 "
      "AND record_id=?3 AND field_name=?4 AND operation_id=?5",
      {company, std::string(table), std::string(record_id), std::string(field), node.operation_id, node.actor}));
  return {};
}

}  // namespace tovra::store
