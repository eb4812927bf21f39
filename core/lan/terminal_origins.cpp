#include "core/lan/terminal_origins.h"

#include <array>
#include <utility>

#include "core/lan/terminal_registration.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/text.h"

namespace tovra::store {
namespace {

using nlohmann::json;

constexpr std::string_view kTerminalSchema =
    "CREATE TABLE IF NOT EXISTS workspace_terminals(company_id TEXT NOT NULL,id TEXT NOT NULL,body TEXT NOT "
    "NULL,"
    "PRIMARY KEY(company_id,id));"
    "CREATE TABLE IF NOT EXISTS sync_sale_origins(company_id TEXT NOT NULL,id TEXT NOT NULL,body TEXT NOT "
    "NULL,"
    "PRIMARY KEY(company_id,id));"
    "CREATE TABLE IF NOT EXISTS local_terminal_assignments(company_id TEXT NOT NULL,scope TEXT NOT NULL,"
    "terminal_id TEXT NOT NULL,PRIMARY KEY(company_id,scope));"
    "CREATE TABLE IF NOT EXISTS local_terminal_capability(company_id TEXT PRIMARY KEY,"
    "supported INTEGER NOT NULL CHECK(supported IN (0,1)));";

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kCamelCaseMembers = {{
    {"company_id", "companyId"},
    {"registration_id", "registrationId"},
    {"authority_hub_id", "authorityHubId"},
    {"sales_order_id", "salesOrderId"},
    {"terminal_id", "terminalId"},
    {"origin_hub_id", "originHubId"},
    {"terminal_name", "terminalName"},
    {"accepted_by_hub_id", "acceptedByHubId"},
    {"accepted_by_user_id", "acceptedByUserId"},
    {"created_at", "createdAt"},
}};

constexpr std::array<std::string_view, 6> kTerminalImmutable = {
    "id", "companyId", "registrationId", "authorityHubId", "name", "kind"};
constexpr std::array<std::string_view, 1> kTerminalSetOnce = {"deviceId"};
constexpr std::array<std::string_view, 8> kSaleOriginImmutable = {
    "id", "companyId", "salesOrderId", "terminalId", "registrationId", "originHubId", "terminalName", "kind"};
constexpr std::array<std::string_view, 3> kSaleOriginSetOnce = {"acceptedByHubId", "acceptedByUserId",
                                                                "createdAt"};

bool is_fact_table(std::string_view table) {
  return table == kWorkspaceTerminals || table == kSyncSaleOrigins;
}

// The fixed SQL of one fact table; only the two fact tables ever reach here.
std::string fact_sql(std::string_view table, std::string_view head, std::string_view tail) {
  std::string sql(head);
  sql += table;
  sql += tail;
  return sql;
}

bool is_present_text(const json& value) {
  return value.is_string() && !trim_unicode_whitespace(value.get_ref<const std::string&>()).empty();
}

json with_camel_case_members(const json& fact) {
  json copy = fact;
  if (!copy.is_object()) return copy;
  for (const auto& [snake, camel] : kCamelCaseMembers) {
    auto it = copy.find(snake);
    if (it == copy.end()) continue;
    json value = std::move(*it);
    copy.erase(it);
    if (!copy.contains(camel)) copy[std::string(camel)] = std::move(value);
  }
  return copy;
}

StoreResult<void> check_stored_fact(const json& stored, json& fact,
                                    std::span<const std::string_view> immutable,
                                    std::span<const std::string_view> set_once) {
  for (std::string_view member : immutable) {
    if (json_member(stored, member) != json_member(fact, member)) return refuse("TERMINAL_FACT_IMMUTABLE");
  }
  for (std::string_view member : set_once) {
    const json& kept = json_member(stored, member);
    if (kept.is_null()) continue;
    const json& given = json_member(fact, member);
    if (!given.is_null() && given != kept) return refuse("TERMINAL_FACT_IMMUTABLE");
    fact[std::string(member)] = kept;
  }
  return {};
}

}  // namespace

SqliteResult<void> ensure_terminal_schema(Connection& connection) { return connection.exec(kTerminalSchema); }

bool local_terminal_supported(Store& store) {
  auto statement =
      store.connection().prepare("SELECT supported FROM local_terminal_capability WHERE company_id=?1");
  if (!statement) return false;
  statement->bind(1, store.company_id());
  auto row = statement->step();
  if (!row || !*row) return false;
  return statement->column_type(0) == SQLITE_INTEGER && statement->column_int64(0) != 0;
}

StoreResult<void> set_local_terminal_supported(Store& store, bool supported) {
  TOVRA_TRY(ensure_terminal_schema(store.connection()));
  TOVRA_TRY(store.connection().execute(
      "INSERT INTO local_terminal_capability VALUES(?1,?2) ON CONFLICT(company_id) DO UPDATE SET "
      "supported=excluded.supported",
      {store.company_id(), std::int64_t{supported ? 1 : 0}}));
  return {};
}

StoreResult<std::vector<json>> read_terminal_facts(Store& store, std::string_view table) {
  TOVRA_TRY(ensure_terminal_schema(store.connection()));
  if (!is_fact_table(table)) return refuse("Invalid terminal fact table");
  return query_stored_json_list(store.connection(),
                                fact_sql(table, "SELECT body FROM ", " WHERE company_id=?1 ORDER BY id"),
                                {store.company_id()});
}

StoreResult<std::optional<json>> load_terminal_fact(Store& store, std::string_view table,
                                                    std::string_view id) {
  TOVRA_TRY(ensure_terminal_schema(store.connection()));
  return read_terminal_fact(store.connection(), store.company_id(), table, id);
}

StoreResult<std::optional<json>> read_terminal_fact(Connection& connection, std::string_view company_id,
                                                    std::string_view table, std::string_view id) {
  if (!is_fact_table(table)) return refuse("Invalid terminal fact table");
  auto statement =
      TOVRA_TRY(connection.cached(fact_sql(table, "SELECT body FROM ", " WHERE company_id=?1 AND id=?2")));
  statement.bind_all(company_id, id);
  if (!TOVRA_TRY(statement.step())) return std::optional<json>{};
  return std::optional<json>(TOVRA_TRY(parse_stored_json(statement.column_text(0))));
}

StoreResult<void> apply_terminal_origin_facts(Store& store, std::string_view table, const json& given) {
  TOVRA_TRY(ensure_terminal_schema(store.connection()));
  if (!is_fact_table(table)) return refuse("Invalid terminal fact table");
  json fact = with_camel_case_members(given);
  const bool terminal = table == kWorkspaceTerminals;
  if (terminal) {
    const json& kind = json_member(fact, "kind");
    if (!is_present_text(json_member(fact, "id")) || !is_present_text(json_member(fact, "registrationId")) ||
        !is_present_text(json_member(fact, "authorityHubId")) ||
        !is_present_text(json_member(fact, "name")) || !(kind == "peer" || kind == "hub")) {
      return refuse("TERMINAL_REGISTRATION_INVALID");
    }
  } else {
    if (json_member(fact, "id") != json_member(fact, "salesOrderId")) return refuse("TERMINAL_FACT_INVALID");
    const json record = TOVRA_TRY(resolve_terminal_origin(store, sale_origin_terminal_origin(fact)));
    if (json_member(fact, "terminalName") != json_member(record, "name") ||
        json_member(fact, "kind") != json_member(record, "kind")) {
      return refuse("TERMINAL_FACT_INVALID");
    }
  }
  const json& company = json_member(fact, "companyId");
  if (!company.is_string() || company.get_ref<const std::string&>() != store.company_id()) {
    return refuse("TERMINAL_COMPANY_MISMATCH");
  }
  const json& id_value = json_member(fact, "id");
  if (!id_value.is_string() || id_value.get_ref<const std::string&>().empty())
    return refuse("TERMINAL_FACT_INVALID");
  const std::string id = id_value.get<std::string>();

  const auto stored = TOVRA_TRY(read_terminal_fact(store.connection(), store.company_id(), table, id));
  if (stored) {
    if (terminal) {
      TOVRA_TRY(check_stored_fact(*stored, fact, kTerminalImmutable, kTerminalSetOnce));
    } else {
      TOVRA_TRY(check_stored_fact(*stored, fact, kSaleOriginImmutable, kSaleOriginSetOnce));
    }
  }
  TOVRA_TRY(store.connection().execute(
      fact_sql(table, "INSERT INTO ",
               " VALUES(?1,?2,?3) ON CONFLICT(company_id,id) DO UPDATE SET body=excluded.body"),
      {store.company_id(), id, canonical_json(fact)}));
  store_mark_table_changed(store, table);
  return {};
}

StoreResult<std::optional<json>> local_terminal_assignment(Store& store, std::string_view scope_kind,
                                                           std::string_view scope_id) {
  TOVRA_TRY(ensure_terminal_schema(store.connection()));
  std::string scope(scope_kind);
  scope += '/';
  scope += scope_id;
  auto terminal_id = TOVRA_TRY(store.connection().query_value(
      "SELECT terminal_id FROM local_terminal_assignments WHERE company_id=?1 AND scope=?2",
      {store.company_id(), scope}));
  if (!terminal_id) return std::optional<json>{};
  const auto* id = std::get_if<std::string>(&*terminal_id);
  if (id == nullptr) return std::optional<json>{};
  return load_terminal_fact(store, kWorkspaceTerminals, *id);
}

StoreResult<std::optional<json>> peer_terminal_assignment(Store& store, std::string_view peer_id) {
  return local_terminal_assignment(store, "peer", peer_id);
}

StoreResult<json> register_workspace_terminal(Store& store, std::string_view authority_hub_id,
                                              std::string_view scope_id, std::string_view name,
                                              std::string_view kind) {
  return register_terminal(store, authority_hub_id, scope_id, name, kind, std::nullopt);
}

StoreResult<json> resolve_terminal_origin(Store& store, const json& origin) {
  const json& version = json_member(origin, "version");
  if (!origin.is_object() || origin.size() != 4 || !version.is_number_integer() || version != 1) {
    return refuse("TERMINAL_ORIGIN_INVALID");
  }
  const json& terminal_id = json_member(origin, "terminalId");
  if (!terminal_id.is_string()) return refuse("TERMINAL_ORIGIN_INVALID");
  auto record =
      TOVRA_TRY(load_terminal_fact(store, kWorkspaceTerminals, terminal_id.get_ref<const std::string&>()));
  if (!record) return refuse("TERMINAL_REGISTRATION_REQUIRED");
  if (terminal_origin_from_json(*record) != origin) return refuse("TERMINAL_ASSIGNMENT_MISMATCH");
  return std::move(*record);
}

json sale_origin_terminal_origin(const json& sale_origin) {
  return json{{"version", 1},
              {"terminalId", json_member(sale_origin, "terminalId")},
              {"registrationId", json_member(sale_origin, "registrationId")},
              {"authorityHubId", json_member(sale_origin, "originHubId")}};
}

}  // namespace tovra::store
