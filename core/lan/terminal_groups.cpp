#include "core/lan/terminal_groups.h"

#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {
namespace {

using nlohmann::json;

bool is_non_empty_text(const json& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

bool is_integer_one(const json& value) { return value.is_number_integer() && value == 1; }

}  // namespace

SqliteResult<void> ensure_terminal_group_schema(Connection& connection) {
  return connection.exec(
      "CREATE TABLE IF NOT EXISTS local_terminal_groups(company_id TEXT NOT NULL,id TEXT NOT NULL,"
      "original TEXT NOT NULL,proof TEXT,PRIMARY KEY(company_id,id));"
      "CREATE TABLE IF NOT EXISTS local_terminal_custody(company_id TEXT NOT NULL,id TEXT NOT NULL,"
      "peer TEXT NOT NULL,original TEXT NOT NULL,PRIMARY KEY(company_id,id));");
}

StoreResult<std::optional<LocalTerminalGroup>> load_local_terminal_group(Store& store,
                                                                         std::string_view group_id) {
  TOVRA_TRY(ensure_terminal_group_schema(store.connection()));
  auto statement = TOVRA_TRY(store.connection().cached(
      "SELECT original,proof FROM local_terminal_groups WHERE company_id=?1 AND id=?2"));
  statement.bind_all(store.company_id(), group_id);
  if (!TOVRA_TRY(statement.step())) return std::optional<LocalTerminalGroup>{};
  LocalTerminalGroup group;
  group.original = TOVRA_TRY(parse_stored_json(statement.column_text(0)));
  if (!statement.is_null(1)) group.proof = TOVRA_TRY(parse_stored_json(statement.column_text(1)));
  return std::optional<LocalTerminalGroup>(std::move(group));
}

StoreResult<std::vector<json>> list_local_terminal_groups(Store& store) {
  TOVRA_TRY(ensure_terminal_group_schema(store.connection()));
  return query_stored_json_list(store.connection(),
                                "SELECT original FROM local_terminal_groups WHERE company_id=?1 ORDER BY id",
                                {store.company_id()});
}

StoreResult<void> set_terminal_group_proof(Store& store, std::string_view group_id, const json& proof) {
  TOVRA_TRY(ensure_terminal_group_schema(store.connection()));
  const auto group = TOVRA_TRY(load_local_terminal_group(store, group_id));
  if (group && group->proof) {
    if (*group->proof == proof) return {};
    return refuse("TERMINAL_PROOF_IMMUTABLE");
  }
  TOVRA_TRY(
      store.connection().execute("UPDATE local_terminal_groups SET proof=?3 WHERE company_id=?1 AND id=?2",
                                 {store.company_id(), std::string(group_id), canonical_json(proof)}));
  if (store.connection().changes() != 1) return refuse("TERMINAL_GROUP_MISSING");
  return {};
}

StoreResult<void> record_terminal_custody(Store& store, std::string_view group_id, std::string_view peer_id,
                                          const json& original) {
  TOVRA_TRY(ensure_terminal_group_schema(store.connection()));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO local_terminal_custody VALUES(?1,?2,?3,?4)",
      {store.company_id(), std::string(group_id), std::string(peer_id), canonical_json(original)}));
  return {};
}

StoreResult<bool> check_terminal_custody(Store& store, std::string_view group_id, std::string_view peer_id,
                                         const json& original) {
  TOVRA_TRY(ensure_terminal_group_schema(store.connection()));
  auto statement = TOVRA_TRY(store.connection().cached(
      "SELECT peer,original FROM local_terminal_custody WHERE company_id=?1 AND id=?2"));
  statement.bind_all(store.company_id(), group_id);
  if (!TOVRA_TRY(statement.step())) return false;
  if (statement.column_text(0) == peer_id) {
    const json stored = TOVRA_TRY(parse_stored_json(statement.column_text(1)));
    if (stored == original) return true;
  }
  return refuse("TERMINAL_CUSTODY_MISMATCH");
}

StoreResult<void> check_terminal_group_original(const json& marker) {
  if (!is_integer_one(json_member(marker, "version")) || !is_non_empty_text(json_member(marker, "id")) ||
      !is_non_empty_text(json_member(marker, "salesOrderId")) ||
      !is_non_empty_text(json_member(marker, "createdAt")) ||
      !is_integer_one(json_member(json_member(marker, "terminalOrigin"), "version"))) {
    return refuse("TERMINAL_GROUP_INVALID");
  }
  return {};
}

StoreResult<void> apply_terminal_group(Connection& connection, std::string_view company_id,
                                       std::string_view group_id, const json& marker, const json& parent) {
  TOVRA_TRY(ensure_terminal_group_schema(connection));
  TOVRA_TRY(check_terminal_group_original(marker));
  if (json_member(parent, "id") != json_member(marker, "id") ||
      json_member(parent, "table") != "sales_orders" ||
      json_member(parent, "recordId") != json_member(marker, "salesOrderId") ||
      json_member(json_member(parent, "payload"), "__terminal_origin") !=
          json_member(marker, "terminalOrigin")) {
    return refuse("TERMINAL_GROUP_PARENT_MISMATCH");
  }
  auto statement = TOVRA_TRY(
      connection.cached("SELECT original FROM local_terminal_groups WHERE company_id=?1 AND id=?2"));
  statement.bind_all(company_id, group_id);
  if (TOVRA_TRY(statement.step())) {
    const json stored = TOVRA_TRY(parse_stored_json(statement.column_text(0)));
    if (stored != parent) return refuse("TERMINAL_GROUP_IMMUTABLE");
    return {};
  }
  statement = Statement();
  TOVRA_TRY(connection.execute("INSERT INTO local_terminal_groups VALUES(?1,?2,?3,NULL)",
                               {std::string(company_id), std::string(group_id), canonical_json(parent)}));
  return {};
}

}  // namespace tovra::store
