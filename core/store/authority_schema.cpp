#include "core/store/authority_schema.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/store/functions.h"
#include "core/store/schema.h"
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

// A guard on each of INSERT, UPDATE and DELETE of `table`, named
// <prefix><table>_<operation>, that aborts with `message` unless the
// connection's `function`() answers 1.
void add_guards(std::vector<TriggerDefinition>& out, std::string_view prefix, std::string_view table,
                std::string_view function, std::string_view message) {
  for (std::string_view op : kTriggerOperations) {
    out.push_back(
        {fmt::format("{}{}_{}", prefix, table, op),
         fmt::format("BEFORE {0} ON {1} BEGIN SELECT CASE WHEN {2}()=1 THEN 1 ELSE RAISE(ABORT, '{3}') "
                     "END; END",
                     op, quote_identifier(table), function, message)});
  }
}

std::vector<TriggerDefinition> guard_set_triggers(const GuardSet& set) {
  std::vector<TriggerDefinition> out;
  for (std::string_view table : kGuardedTables) add_guards(out, set.prefix, table, set.function, set.message);
  return out;
}

std::vector<TriggerDefinition> initial_enrollment_triggers() {
  std::vector<TriggerDefinition> out;
  for (const TableDescriptor& table : business_tables()) {
    add_guards(out, "initial_enrollment_", table.name, "tovra_initial_enrollment_guard_version",
               "Update Tovra to reconcile initial authority enrollment");
  }
  return out;
}

// The authority records that are written once and never changed or removed,
// and the refusal of a change.
struct ImmutableRecords {
  std::string_view table;
  std::string_view message;
};
constexpr ImmutableRecords kImmutableRecords[] = {
    {"authority_initial_proofs", "Initial enrollment proof is immutable"},
    {"authority_initial_releases", "Initial release is immutable"},
    {"authority_freeze_proofs", "Authority freeze proof is immutable"},
};

std::vector<TriggerDefinition> immutable_record_triggers(const ImmutableRecords& records) {
  std::vector<TriggerDefinition> out;
  constexpr std::pair<std::string_view, std::string_view> kRefused[] = {{"update", "UPDATE"},
                                                                        {"delete", "DELETE"}};
  for (const auto& [suffix, op] : kRefused) {
    out.push_back({fmt::format("{}_no_{}", records.table, suffix),
                   fmt::format("BEFORE {} ON {} BEGIN SELECT RAISE(ABORT,'{}'); END", op, records.table,
                               records.message)});
  }
  return out;
}

SqliteResult<void> create_triggers(Connection& connection, const std::vector<TriggerDefinition>& triggers) {
  for (const TriggerDefinition& trigger : triggers) TOVRA_TRY(connection.exec(create_trigger_sql(trigger)));
  return {};
}

SqliteResult<void> create_guard_set(Connection& connection, const GuardSet& set) {
  return create_triggers(connection, guard_set_triggers(set));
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

SqliteResult<void> create_initial_enrollment_triggers(Connection& connection) {
  return create_triggers(connection, initial_enrollment_triggers());
}

SqliteResult<void> create_immutable_record_triggers(Connection& connection, std::string_view table) {
  for (const ImmutableRecords& records : kImmutableRecords) {
    if (records.table == table) return create_triggers(connection, immutable_record_triggers(records));
  }
  throw std::logic_error(fmt::format("{} holds no immutable authority records", table));
}

std::vector<TriggerDefinition> authority_triggers() {
  std::vector<TriggerDefinition> all = guard_set_triggers(kRuntimeGuards);
  auto append = [&all](std::vector<TriggerDefinition> more) {
    for (TriggerDefinition& trigger : more) all.push_back(std::move(trigger));
  };
  append(guard_set_triggers(kScopeGuards));
  append(initial_enrollment_triggers());
  for (const ImmutableRecords& records : kImmutableRecords) append(immutable_record_triggers(records));
  return all;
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

}  // namespace tovra::store
