#include "core/store/operation_authority.h"

#include <fmt/format.h>

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/store/functions.h"
#include "core/store/json_text.h"
#include "core/store/store.h"

namespace tovra::store {

namespace {

// The business tables that carry authority-controlled data, in descriptor
// order.
constexpr std::string_view kGuardedTables[] = {
    "products",
    "sales_orders",
    "sales_order_lines",
    "stock_movements",
    "invoices",
    "customer_payments",
    "supplier_payments",
    "cash_movements",
    "shipments",
    "shift_stock_reports",
    "shift_stock_report_lines",
    "purchase_requisitions",
    "purchase_requisition_lines",
    "replenishment_command_receipts",
    "expenses",
    "expense_payments",
    "expense_evidence",
    "expense_command_receipts",
    "operation_authorities",
    "inventory_balances",
    "backoffice_operation_receipts",
};

constexpr std::string_view kTriggerOperations[] = {"INSERT", "UPDATE", "DELETE"};

struct GuardSet {
  std::string_view prefix;
  std::string_view function;
  std::string_view message;
};

constexpr GuardSet kRuntimeGuards{"authority_runtime_", "tovra_authority_guard_version",
                                  "Update Tovra to post in this enrolled workspace"};
constexpr GuardSet kScopeGuards{"authority_scope_runtime_", "tovra_authority_scope_guard_version",
                                "Update Tovra to post in a workspace with per-location authority"};

// Both sets are created in one order, so when the DELETE triggers of the first
// and the last guarded table exist the set is complete.
SqliteResult<bool> guard_set_complete(Connection& connection, const GuardSet& set) {
  std::string first = fmt::format("{}operation_authorities_DELETE", set.prefix);
  std::string last = fmt::format("{}inventory_balances_DELETE", set.prefix);
  std::int64_t found = TOVRA_TRY(connection.query_int64(
      "SELECT count(*)=2 FROM sqlite_master WHERE type='trigger' AND name IN (?1,?2)",
      {first, last}));
  return found != 0;
}

SqliteResult<void> create_guard_set(Connection& connection, const GuardSet& set) {
  for (std::string_view table : kGuardedTables) {
    for (std::string_view op : kTriggerOperations) {
      std::string sql = fmt::format(
          "CREATE TRIGGER IF NOT EXISTS {0}{1}_{2} BEFORE {2} ON {3} BEGIN "
          "SELECT CASE WHEN {4}()=1 THEN 1 ELSE RAISE(ABORT, '{5}') END; END",
          set.prefix, table, op, quote_identifier(table), set.function, set.message);
      TOVRA_TRY(connection.exec(sql));
    }
  }
  return {};
}

SqliteResult<void> ensure_guard_set(Connection& connection, const GuardSet& set) {
  if (TOVRA_TRY(guard_set_complete(connection, set))) return {};
  return create_guard_set(connection, set);
}

struct AuthorityRow {
  std::string company_id;
  std::string operation_family;
  std::string authority;
  std::int64_t authority_epoch = 0;
  std::optional<std::string> authority_incarnation;
  std::optional<std::string> scope_location_id;
};

SqliteResult<void> backfill_floors(Connection& connection, const std::vector<AuthorityRow>& rows) {
  for (const AuthorityRow& row : rows) {
    TOVRA_TRY(upsert_enrollment_floor(connection, row.company_id, row.operation_family,
                                      row.scope_location_id, row.authority, row.authority_epoch,
                                      row.authority_incarnation));
  }
  return {};
}

}  // namespace

const char* const kEnrollmentFloorsCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_enrollment_floors("
    "company_id TEXT NOT NULL,"
    "operation_family TEXT NOT NULL,"
    "scope_location_id TEXT NOT NULL DEFAULT '',"
    "authority TEXT NOT NULL,"
    "authority_epoch INTEGER NOT NULL CHECK(authority_epoch>0),"
    "authority_incarnation TEXT,"
    "PRIMARY KEY(company_id,operation_family,scope_location_id))";

const char* const kFreezeFencesCreateSql =
    "CREATE TABLE IF NOT EXISTS authority_freeze_fences("
    "company_id TEXT NOT NULL,"
    "operation_family TEXT NOT NULL,"
    "scope_location_id TEXT NOT NULL DEFAULT '',"
    "authority_epoch INTEGER NOT NULL,"
    "device_id TEXT NOT NULL,"
    "incarnation TEXT NOT NULL,"
    "command_id TEXT NOT NULL,"
    "frozen_at TEXT NOT NULL,"
    "PRIMARY KEY(company_id,operation_family,scope_location_id,authority_epoch))";

namespace {
constexpr std::string_view kFloorsEarlierColumns =
    "company_id,operation_family,authority,authority_epoch,authority_incarnation";
constexpr std::string_view kFencesEarlierColumns =
    "company_id,operation_family,authority_epoch,device_id,incarnation,command_id,frozen_at";
}  // namespace

bool is_operation_family(std::string_view family) {
  return std::find(std::begin(kOperationFamilies), std::end(kOperationFamilies), family) !=
         std::end(kOperationFamilies);
}

SqliteResult<void> upgrade_authority_scope(Connection& connection, std::string_view table,
                                           std::string_view create_sql,
                                           std::string_view earlier_columns) {
  std::int64_t has_scope = TOVRA_TRY(connection.query_int64(
      "SELECT EXISTS(SELECT 1 FROM pragma_table_info(?1) WHERE name=?2)",
      {std::string(table), std::string("scope_location_id")}));
  if (has_scope != 0) return {};
  std::string batch = fmt::format(
      "SAVEPOINT authority_scope_upgrade;"
      "ALTER TABLE {0} RENAME TO {0}_unscoped;"
      "{1};"
      "INSERT INTO {0}({2},scope_location_id) SELECT {2},'' FROM {0}_unscoped;"
      "DROP TABLE {0}_unscoped;"
      "RELEASE authority_scope_upgrade",
      table, create_sql, earlier_columns);
  auto done = connection.exec(batch);
  if (!done) {
    // A batch stops at its first failing statement; undo what ran and close
    // the savepoint so the connection is not left inside it.
    (void)connection.exec("ROLLBACK TO authority_scope_upgrade; RELEASE authority_scope_upgrade");
    return done;
  }
  return {};
}

SqliteResult<void> upgrade_enrollment_floors(Connection& connection) {
  bool has_incarnation =
      TOVRA_TRY(connection.query_int64(
          "SELECT EXISTS(SELECT 1 FROM pragma_table_info('authority_enrollment_floors') "
          "WHERE name='authority_incarnation')")) != 0;
  if (!has_incarnation) {
    TOVRA_TRY(connection.exec("ALTER TABLE authority_enrollment_floors ADD COLUMN authority_incarnation TEXT"));
  }
  return upgrade_authority_scope(connection, "authority_enrollment_floors", kEnrollmentFloorsCreateSql,
                                 kFloorsEarlierColumns);
}

SqliteResult<void> upsert_enrollment_floor(Connection& connection, std::string_view company_id,
                                           std::string_view operation_family,
                                           const std::optional<std::string>& scope_location_id,
                                           std::string_view authority, std::int64_t authority_epoch,
                                           const std::optional<std::string>& authority_incarnation) {
  TOVRA_TRY(connection.exec(kEnrollmentFloorsCreateSql));
  TOVRA_TRY(upgrade_enrollment_floors(connection));
  bool scoped = scope_location_id.has_value() && !scope_location_id->empty();
  std::string scope = scoped ? *scope_location_id : std::string();
  auto stmt = TOVRA_TRY(connection.cached(
      "INSERT INTO authority_enrollment_floors(company_id,operation_family,authority,"
      "authority_epoch,authority_incarnation,scope_location_id) VALUES(?1,?2,?3,?4,?5,?6) "
      "ON CONFLICT(company_id,operation_family,scope_location_id) DO UPDATE SET "
      "authority=excluded.authority,authority_epoch=excluded.authority_epoch,"
      "authority_incarnation=excluded.authority_incarnation "
      "WHERE excluded.authority_epoch>authority_enrollment_floors.authority_epoch "
      "OR (excluded.authority_epoch=authority_enrollment_floors.authority_epoch "
      "AND excluded.authority=authority_enrollment_floors.authority "
      "AND authority_enrollment_floors.authority_incarnation IS NULL "
      "AND excluded.authority_incarnation IS NOT NULL)"));
  stmt.bind(1, company_id).bind(2, operation_family).bind(3, authority).bind(4, authority_epoch);
  stmt.bind(5, authority_incarnation).bind(6, scope);
  TOVRA_TRY(stmt.run());
  if (scoped) TOVRA_TRY(ensure_guard_set(connection, kScopeGuards));
  return ensure_guard_set(connection, kRuntimeGuards);
}

std::optional<std::string> json_scope_location_id(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  auto found = object.find("scope_location_id");
  if (found == object.end() || !found->is_string()) return std::nullopt;
  const auto& text = found->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return text;
}

SqliteResult<void> maintain_authority_schema(Connection& connection) {
  TOVRA_TRY(register_guard_version_functions(connection));
  if (TOVRA_TRY(connection.table_exists("authority_enrollment_floors"))) {
    TOVRA_TRY(upgrade_enrollment_floors(connection));
  }
  if (TOVRA_TRY(connection.table_exists("authority_freeze_fences"))) {
    TOVRA_TRY(upgrade_authority_scope(connection, "authority_freeze_fences", kFreezeFencesCreateSql,
                                      kFencesEarlierColumns));
  }
  bool has_scope = TOVRA_TRY(connection.query_int64(
                       "SELECT EXISTS(SELECT 1 FROM pragma_table_info(?1) WHERE name=?2)",
                       {std::string("operation_authorities"), std::string("scope_location_id")})) != 0;
  std::string select = fmt::format(
      "SELECT company_id,operation_family,authority,authority_epoch,authority_incarnation,{} "
      "FROM operation_authorities",
      has_scope ? "scope_location_id" : "NULL");
  std::vector<AuthorityRow> rows;
  {
    auto stmt = TOVRA_TRY(connection.prepare(select));
    while (TOVRA_TRY(stmt.step())) {
      rows.push_back(AuthorityRow{stmt.column_text(0), stmt.column_text(1), stmt.column_text(2),
                                  stmt.column_int64(3), stmt.column_optional_text(4),
                                  stmt.column_optional_text(5)});
    }
  }
  if (rows.empty()) return {};
  if (connection.in_transaction()) return backfill_floors(connection, rows);
  auto transaction = TOVRA_TRY(Transaction::begin(connection));
  TOVRA_TRY(backfill_floors(connection, rows));  // the transaction rolls back when dropped
  return transaction.commit();
}

StoreResult<void> require_owning_hub(const Store& store, std::string_view hub_id) {
  auto identity = store_authority_identity(store);
  if (!identity || identity->from_hub_snapshot || identity->identity != hub_id) {
    return refuse("Only the verified owning hub can execute cloud commands.");
  }
  return {};
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

const std::string* json_text_member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return nullptr;
  return &found->get_ref<const std::string&>();
}

std::optional<std::int64_t> json_integer_member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  if (found->is_number_unsigned()) {
    auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return std::nullopt;
}

const nlohmann::json& json_member_or_null(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

StoreResult<nlohmann::json> verify_command_payload(const nlohmann::json& command) {
  const std::string* wire = json_text_member(command, "payload_wire");
  const std::string* hash = json_text_member(command, "payload_hash");
  if (wire == nullptr || hash == nullptr || wire->empty() || hash->empty()) {
    return refuse("The cloud command is incomplete.");
  }
  if (sha256_hex(*wire) != *hash) return refuse("The command payload does not match its hash.");
  JsonParseResult parsed = parse_json_limited(*wire);
  if (!parsed.ok()) return refuse("The command payload is unreadable.");
  if (!parsed.value.is_object()) return refuse("The command payload must be an object.");
  return std::move(parsed.value);
}

namespace {

std::optional<std::int64_t> parse_cursor_side(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Cursor> split_colon_fields(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto first = parse_cursor_side(text.substr(0, colon));
  auto second = parse_cursor_side(text.substr(colon + 1));
  if (!first || !second) return std::nullopt;
  return Cursor{*first, *second};
}

std::optional<Cursor> json_cursor(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return split_colon_fields(value.get_ref<const std::string&>());
}

namespace {

bool take_digits(std::string_view& text, std::size_t count, int& out) {
  if (text.size() < count) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  text.remove_prefix(count);
  return true;
}

bool take_char(std::string_view& text, std::string_view allowed) {
  if (text.empty() || allowed.find(text.front()) == std::string_view::npos) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<Instant> parse_rfc3339(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!take_digits(text, 4, y) || !take_char(text, "-") || !take_digits(text, 2, mo) ||
      !take_char(text, "-") || !take_digits(text, 2, d) || !take_char(text, "Tt") ||
      !take_digits(text, 2, h) || !take_char(text, ":") || !take_digits(text, 2, mi) ||
      !take_char(text, ":") || !take_digits(text, 2, s)) {
    return std::nullopt;
  }
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::int64_t nanos = 0;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    int digits = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text.front() - '0');
      ++digits;
      text.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < 9; ++i) nanos *= 10;
  }
  std::int64_t offset_minutes = 0;
  if (take_char(text, "Zz")) {
    // UTC
  } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    int sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    int oh = 0, om = 0;
    if (!take_digits(text, 2, oh) || !take_char(text, ":") || !take_digits(text, 2, om) || oh > 23 ||
        om > 59) {
      return std::nullopt;
    }
    offset_minutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  // Whole seconds first: years past 2262 do not fit nanoseconds in 64 bits,
  // and such instants saturate (they still compare correctly with now).
  sys_seconds whole = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - minutes(offset_minutes);
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000'000'000 - 1;
  std::int64_t count = whole.time_since_epoch().count();
  if (count > kLimit) return Instant::max();
  if (count < -kLimit) return Instant::min();
  return Instant(duration_cast<nanoseconds>(whole.time_since_epoch()) + nanoseconds(nanos));
}

bool is_uuid_text(std::string_view text) {
  auto is_hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  auto hyphenated = [&](std::string_view t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash ? t[i] != '-' : !is_hex(t[i])) return false;
    }
    return true;
  };
  if (text.size() == 32) return std::all_of(text.begin(), text.end(), is_hex);
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    return hyphenated(text.substr(1, 36));
  }
  constexpr std::string_view kUrn = "urn:uuid:";
  if (text.size() == kUrn.size() + 36 && text.substr(0, kUrn.size()) == kUrn) {
    return hyphenated(text.substr(kUrn.size()));
  }
  return hyphenated(text);
}

bool all_scope_resources_listed(const std::vector<std::string>& scope, const nlohmann::json& resources) {
  if (!resources.is_array()) return scope.empty();
  for (const std::string& name : scope) {
    bool listed = std::any_of(resources.begin(), resources.end(), [&](const nlohmann::json& entry) {
      return entry.is_string() && entry.get_ref<const std::string&>() == name;
    });
    if (!listed) return false;
  }
  return true;
}

bool exceptions_touch_scope(const nlohmann::json& exceptions, const std::vector<std::string>& scope_names) {
  if (!exceptions.is_array()) return false;
  for (const nlohmann::json& exception : exceptions) {
    const std::string* resource = json_text_member(exception, "resource");
    if (resource == nullptr) continue;
    if (*resource == "*") return true;
    if (std::find(scope_names.begin(), scope_names.end(), *resource) != scope_names.end()) return true;
  }
  return false;
}

}  // namespace tovra::store
