#include "core/sync/causal_sync.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/sync/causal_history.h"

namespace tovra::store {

namespace {

constexpr std::string_view kManifestText = R"({
  "products": {
    "name": {"columns": ["name"], "type": "nonemptyString"},
    "unitPrice": {"columns": ["unitPrice"], "type": "nonnegativeNumber"},
    "description": {"columns": ["description"], "type": "string"},
    "brand": {"columns": ["brand"], "type": "string"},
    "manufacturerPartNumber": {"columns": ["manufacturerPartNumber"], "type": "string"},
    "reorderPoint": {"columns": ["reorderPoint"], "type": "nonnegativeNumber"},
    "isActive": {"columns": ["isActive"], "type": "boolean"}
  },
  "customers": {
    "name": {"columns": ["name"], "type": "nonemptyString"},
    "contact": {"columns": ["contactName", "phone", "email", "billingAddress"], "type": "contact"},
    "status": {"columns": ["status"], "type": "status"}
  },
  "suppliers": {
    "name": {"columns": ["name"], "type": "nonemptyString"},
    "contact": {"columns": ["contact", "phone", "email", "address"], "type": "contact"},
    "status": {"columns": ["status"], "type": "status"}
  }
})";

#define TOVRA_CAUSAL_NODES_COLUMNS                                                                          \
  "(company_id TEXT NOT NULL,table_name TEXT NOT NULL DEFAULT 'products',record_id TEXT NOT NULL,"          \
  "field_name TEXT NOT NULL,operation_id TEXT NOT NULL,parents TEXT NOT NULL,value TEXT NOT NULL,"          \
  "actor TEXT NOT NULL,command_id TEXT NOT NULL,accepted INTEGER NOT NULL,custody_hub TEXT,error TEXT,"   \
  "PRIMARY KEY(company_id,table_name,record_id,field_name,operation_id))"

constexpr std::string_view kCreateNodes = "CREATE TABLE IF NOT EXISTS sync_causal_nodes" TOVRA_CAUSAL_NODES_COLUMNS;

constexpr std::string_view kMoveOlderNodes =
    "ALTER TABLE sync_causal_nodes RENAME TO sync_causal_nodes_v1;"
    "CREATE TABLE sync_causal_nodes" TOVRA_CAUSAL_NODES_COLUMNS ";"
    "INSERT INTO sync_causal_nodes SELECT company_id,'products',record_id,field_name,operation_id,parents,"
    "value,actor,command_id,accepted,custody_hub,error FROM sync_causal_nodes_v1;"
    "DROP TABLE sync_causal_nodes_v1;";

#undef TOVRA_CAUSAL_NODES_COLUMNS

// The two flag tables share one shape; the name is fixed text of ours.
enum class CausalFlag { Capability, Adoption };

std::string_view flag_table(CausalFlag flag) {
  return flag == CausalFlag::Capability ? "sync_causal_capability" : "sync_causal_adoption";
}

StoreResult<bool> read_flag(Store& store, CausalFlag flag) {
  Connection& connection = store.connection();
  if (!TOVRA_TRY(connection.table_exists(flag_table(flag)))) return false;
  const std::string sql =
      flag == CausalFlag::Capability
          ? "SELECT enabled FROM sync_causal_capability WHERE company_id=?1"
          : "SELECT enabled FROM sync_causal_adoption WHERE company_id=?1";
  std::optional<SqlValue> value = TOVRA_TRY(connection.query_value(sql, {store.company_id()}));
  if (!value) return false;
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number != 0;
  if (const auto* real = std::get_if<double>(&*value)) return *real != 0.0;
  return false;
}

StoreResult<void> write_flag(Store& store, CausalFlag flag, bool enabled) {
  Connection& connection = store.connection();
  if (flag == CausalFlag::Capability) {
    TOVRA_TRY(connection.exec(
        "CREATE TABLE IF NOT EXISTS sync_causal_capability(company_id TEXT PRIMARY KEY,enabled INTEGER NOT NULL)"));
    TOVRA_TRY(connection.execute(
        "INSERT INTO sync_causal_capability(company_id,enabled) VALUES(?1,?2) "
        "ON CONFLICT(company_id) DO UPDATE SET enabled=excluded.enabled",
        {store.company_id(), std::int64_t{enabled ? 1 : 0}}));
  } else {
    TOVRA_TRY(connection.exec(
        "CREATE TABLE IF NOT EXISTS sync_causal_adoption(company_id TEXT PRIMARY KEY,enabled INTEGER NOT NULL)"));
    TOVRA_TRY(connection.execute(
        "INSERT INTO sync_causal_adoption(company_id,enabled) VALUES(?1,?2) "
        "ON CONFLICT(company_id) DO UPDATE SET enabled=excluded.enabled",
        {store.company_id(), std::int64_t{enabled ? 1 : 0}}));
  }
  return {};
}

std::unexpected<StoreError> replication(std::string_view message) {
  return std::unexpected(StoreError::replication(std::string(message)));
}

}  // namespace

const nlohmann::json& causal_field_manifest() {
  static const nlohmann::json manifest = nlohmann::json::parse(kManifestText);
  return manifest;
}

bool is_causal_sync_table(std::string_view table) { return causal_field_manifest().contains(table); }

StoreResult<bool> sync_causal_enabled(Store& store) { return read_flag(store, CausalFlag::Capability); }
StoreResult<bool> sync_causal_adoption_enabled(Store& store) { return read_flag(store, CausalFlag::Adoption); }

StoreResult<void> set_causal_adoption(Store& store, bool enabled) {
  return write_flag(store, CausalFlag::Adoption, enabled);
}
StoreResult<void> set_causal_capability(Store& store, bool enabled) {
  return write_flag(store, CausalFlag::Capability, enabled);
}

StoreResult<void> ensure_sync_causal_nodes_table(Store& store) {
  Connection& connection = store.connection();
  TOVRA_TRY(connection.exec(kCreateNodes));
  if (TOVRA_TRY(connection.column_exists("sync_causal_nodes", "table_name"))) return {};
  auto guard = TOVRA_TRY(SavepointGuard::begin(store));
  TOVRA_TRY(connection.exec(kMoveOlderNodes));  // the guard rolls back on failure
  TOVRA_TRY(guard.commit());
  return {};
}

StoreResult<std::string> causal_nodes_summary(Store& store) {
  TOVRA_TRY(ensure_sync_causal_nodes_table(store));
  Statement statement = TOVRA_TRY(store.connection().cached(
      "SELECT COUNT(*),COALESCE(SUM(accepted),0),COALESCE(SUM(error IS NOT NULL),0) FROM sync_causal_nodes "
      "WHERE company_id=?1"));
  statement.bind(1, store.company_id());
  if (!TOVRA_TRY(statement.step())) return std::string("causal:0:0:0");
  return "causal:" + std::to_string(statement.column_int64(0)) + ":" + std::to_string(statement.column_int64(1)) +
         ":" + std::to_string(statement.column_int64(2));
}

StoreResult<void> apply_hub_causal_snapshot(Store& store, const nlohmann::json& snapshot) {
  const nlohmann::json& version = json_member(snapshot, "version");
  const bool known_version = version.is_number_integer() && (version == 1 || version == 2);
  if (!known_version) return replication(kUnsupportedHubCausalSnapshot);

  TOVRA_TRY(write_flag(store, CausalFlag::Capability, json_member(snapshot, "enabled") == true));
  TOVRA_TRY(write_flag(store, CausalFlag::Adoption, json_member(snapshot, "adoptionEnabled") == true));

  const nlohmann::json& records = json_member(snapshot, "records");
  if (!records.is_array()) return replication("Missing causal snapshot records");
  for (const nlohmann::json& record : records) {
    const nlohmann::json& record_id = json_member(record, "recordId");
    if (!record_id.is_string()) return replication("Missing causal snapshot record");
    const nlohmann::json& events = json_member(record, "events");
    if (!events.is_array()) return replication("Missing causal snapshot events");
    const nlohmann::json& table_member = json_member(record, "tableName");
    const std::string table = table_member.is_string() ? table_member.get<std::string>() : "products";
    for (const nlohmann::json& event : events) {
      const nlohmann::json& field = json_member(event, "field");
      if (!field.is_string()) return replication("Missing causal snapshot field");
      const nlohmann::json& id = json_member(event, "id");
      if (!id.is_string()) return replication("Missing causal snapshot ID");
      const nlohmann::json& actor = json_member(event, "actor");
      CausalNode node;
      node.operation_id = id.get<std::string>();
      node.actor = actor.is_string() ? actor.get<std::string>() : "hub";
      try {
        node.parents = json_member(event, "parents").get<std::vector<std::string>>();
      } catch (const nlohmann::json::exception& error) {
        return replication(error.what());
      }
      node.value = json_member(event, "value");
      const nlohmann::json& command = json_member(event, "commandId");
      std::optional<std::string> command_id;
      if (command.is_string()) command_id = command.get<std::string>();
      const bool accepted = json_member(event, "status") == "accepted";
      TOVRA_TRY(record_causal_node(store, table, record_id.get_ref<const std::string&>(),
                                   field.get_ref<const std::string&>(), node, command_id, accepted, "hub"));
    }
  }
  return {};
}

}  // namespace tovra::store
