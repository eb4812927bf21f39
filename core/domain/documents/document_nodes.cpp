#include "core/domain/documents/document_nodes.h"

#include "core/domain/documents/document_history.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {
namespace {

using nlohmann::json;

constexpr std::string_view kProjectionBlockedTable =
    "CREATE TABLE IF NOT EXISTS sync_document_projection_blocked(company_id TEXT NOT NULL,table_name TEXT "
    "NOT NULL,"
    "record_id TEXT NOT NULL,PRIMARY KEY(company_id,table_name,record_id))";

template <class Equal>
bool json_equal_with(const json& a, const json& b, Equal&& numbers_equal) {
  if (a.is_number() && b.is_number()) return numbers_equal(a, b);
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!json_equal_with(a[i], b[i], numbers_equal)) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !json_equal_with(*it, *other, numbers_equal)) return false;
    }
    return true;
  }
  return a == b;
}

SqlValue optional_value(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

}  // namespace

bool json_equal_numbers_as_doubles(const json& a, const json& b) {
  return json_equal_with(a, b,
                         [](const json& x, const json& y) { return x.get<double>() == y.get<double>(); });
}

bool json_equal_strict(const json& a, const json& b) {
  return json_equal_with(a, b, [](const json& x, const json& y) {
    if (x.is_number_float() != y.is_number_float()) return false;
    return x == y;
  });
}

SqliteResult<void> ensure_document_node_tables(Connection& connection) {
  return connection.exec(
      "CREATE TABLE IF NOT EXISTS sync_document_nodes(company_id TEXT NOT NULL,table_name TEXT NOT NULL,"
      "record_id TEXT NOT NULL,operation_id TEXT NOT NULL,parent_id TEXT,snapshot TEXT NOT NULL,"
      "command_id TEXT NOT NULL,accepted INTEGER NOT NULL CHECK(accepted IN (0,1)),"
      "active INTEGER NOT NULL DEFAULT 1 CHECK(active IN (0,1)),actor TEXT NOT NULL,custody_hub TEXT,error "
      "TEXT,"
      "PRIMARY KEY(company_id,table_name,record_id,operation_id));"
      "CREATE TABLE IF NOT EXISTS sync_document_capability(company_id TEXT PRIMARY KEY,"
      "enabled INTEGER NOT NULL CHECK(enabled IN (0,1)));"
      "CREATE TABLE IF NOT EXISTS sync_document_archive(company_id TEXT NOT NULL,id TEXT NOT NULL,"
      "body TEXT NOT NULL,PRIMARY KEY(company_id,id));");
}

StoreResult<void> record_document_node(Store& store, std::string_view table, std::string_view record_id,
                                       const DocumentNode& node, std::string_view command_id,
                                       std::string_view actor,
                                       const std::optional<std::string>& custody_hub) {
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_document_node_tables(connection));
  if (!is_document_table(table)) return refuse("Document scope mismatch");
  const auto heads = TOVRA_TRY(load_document_heads(store, table, record_id));
  const DocumentHead* existing = nullptr;
  for (const DocumentHead& head : heads) {
    if (head.operation_id == node.operation_id) existing = &head;
  }
  const std::string snapshot_text = canonical_json(node.snapshot);
  const std::string table_name(table);
  const std::string record(record_id);
  if (existing == nullptr) {
    TOVRA_TRY(connection.execute(
        "INSERT INTO "
        "sync_document_nodes(company_id,table_name,record_id,operation_id,parent_id,snapshot,command_id,"
        "accepted,active,actor,custody_hub) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)",
        {store.company_id(), table_name, record, node.operation_id, optional_value(node.parent_id),
         snapshot_text, std::string(command_id), std::int64_t{node.accepted ? 1 : 0},
         std::int64_t{node.active ? 1 : 0}, std::string(actor), optional_value(custody_hub)}));
    return {};
  }
  const bool same = existing->parent_id == node.parent_id &&
                    json_equal_numbers_as_doubles(existing->snapshot, node.snapshot);
  if (same && !node.accepted) return {};
  const bool baseline = node.operation_id == kBaselineOperation;
  if (!same) {
    if (!(baseline && node.accepted && !existing->accepted))
      return refuse("Document operation identity reused");
    TOVRA_TRY(connection.execute(
        "UPDATE sync_document_nodes SET parent_id=?5,snapshot=?6 WHERE company_id=?1 AND table_name=?2 AND "
        "record_id=?3 AND operation_id=?4",
        {store.company_id(), table_name, record, node.operation_id, optional_value(node.parent_id),
         snapshot_text}));
  }
  // The node is accepted here.
  auto stored_command = TOVRA_TRY(connection.query_value(
      "SELECT command_id FROM sync_document_nodes WHERE company_id=?1 AND table_name=?2 AND record_id=?3 AND "
      "operation_id=?4",
      {store.company_id(), table_name, record, node.operation_id}));
  const std::string* stored_command_text =
      stored_command ? std::get_if<std::string>(&*stored_command) : nullptr;
  if (existing->accepted && !baseline &&
      (stored_command_text == nullptr || *stored_command_text != command_id)) {
    return refuse("Accepted document command attribution changed");
  }
  TOVRA_TRY(connection.execute(
      "UPDATE sync_document_nodes SET accepted=1,error=NULL,actor=?5,command_id=?6 WHERE company_id=?1 AND "
      "table_name=?2 AND record_id=?3 AND operation_id=?4",
      {store.company_id(), table_name, record, node.operation_id, std::string(actor),
       std::string(command_id)}));
  return {};
}

StoreResult<bool> document_sync_enabled(Store& store) {
  TOVRA_TRY(ensure_document_node_tables(store.connection()));
  auto enabled = TOVRA_TRY(store.connection().query_value(
      "SELECT enabled FROM sync_document_capability WHERE company_id=?1", {store.company_id()}));
  if (!enabled) return false;
  const auto* flag = std::get_if<std::int64_t>(&*enabled);
  return flag != nullptr && *flag != 0;
}

StoreResult<bool> document_projection_blocked(Store& store, std::string_view table,
                                              std::string_view record_id) {
  TOVRA_TRY(store.connection().exec(kProjectionBlockedTable));
  return TOVRA_TRY(store.connection().query_int64(
             "SELECT EXISTS(SELECT 1 FROM sync_document_projection_blocked WHERE company_id=?1 AND "
             "table_name=?2 AND "
             "record_id=?3)",
             {store.company_id(), std::string(table), std::string(record_id)})) != 0;
}

StoreResult<void> apply_hub_document_history(Store& store, const json& history) {
  const json& version = json_member(history, "version");
  if (!version.is_number_integer() || version != 1 ||
      !json_equal_strict(json_member(history, "manifest"), document_manifest())) {
    return refuse("Unsupported hub document capability");
  }
  const json& enabled_value = json_member(history, "enabled");
  const bool enabled = enabled_value.is_boolean() && enabled_value.get<bool>();
  Connection& connection = store.connection();
  TOVRA_TRY(ensure_document_node_tables(connection));
  TOVRA_TRY(connection.execute(
      "INSERT INTO sync_document_capability VALUES(?1,?2) ON CONFLICT(company_id) DO UPDATE SET "
      "enabled=excluded.enabled",
      {store.company_id(), std::int64_t{enabled ? 1 : 0}}));
  const json& events = json_member(history, "events");
  if (!events.is_array()) return refuse("Missing hub document history");
  for (const json& event : events) {
    const auto company = json_text_value(event, "companyId");
    if (!company || *company != store.company_id()) return refuse("Hub document company mismatch");
    if (json_member(event, "accepted") == true) {
      TOVRA_TRY(apply_document_event(store, event));
      continue;
    }
    const auto table = json_text_value(event, "tableName");
    if (!table) return refuse("Missing tableName");
    const auto record = json_text_value(event, "recordId");
    if (!record) return refuse("Missing recordId");
    const auto operation = json_text_value(event, "operationId");
    if (!operation) return refuse("Missing operationId");
    DocumentNode node;
    node.operation_id = *operation;
    node.parent_id = json_text_value(event, "parentId");
    node.snapshot = json_member(event, "snapshot");
    const json& active = json_member(event, "active");
    node.active = active.is_boolean() ? active.get<bool>() : true;
    node.accepted = false;
    const auto mutation = json_text_value(event, "mutationId");
    if (!mutation) return refuse("Missing mutationId");
    const auto actor = json_text_value(event, "actorDeviceId");
    if (!actor) return refuse("Missing actorDeviceId");
    TOVRA_TRY(record_document_node(store, *table, *record, node, *mutation, *actor, std::string("hub")));
    TOVRA_TRY(
        connection.execute("UPDATE sync_document_nodes SET error=?5,active=CASE WHEN ?6=0 THEN 0 ELSE active "
                           "END WHERE company_id=?1 AND "
                           "table_name=?2 AND record_id=?3 AND operation_id=?4 AND accepted=0",
                           {store.company_id(), *table, *record, *operation,
                            optional_value(json_text_value(event, "error")), std::int64_t{node.active ? 1 : 0}}));
  }
  return rebuild_document_projections(store);
}

}  // namespace tovra::store
