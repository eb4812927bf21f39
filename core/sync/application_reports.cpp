#include "core/sync/application_reports.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {

namespace {

constexpr std::string_view kReportTables =
    "CREATE TABLE IF NOT EXISTS application_report_sequences("
    "company_id TEXT NOT NULL,replica_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
    "sequence INTEGER NOT NULL,"
    "PRIMARY KEY(company_id,replica_id,incarnation));"
    "CREATE TABLE IF NOT EXISTS application_acknowledgements("
    "company_id TEXT NOT NULL,replica_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
    "sequence INTEGER NOT NULL,body TEXT NOT NULL,acknowledged INTEGER NOT NULL DEFAULT 0,"
    "PRIMARY KEY(company_id,replica_id,incarnation));"
    "CREATE TABLE IF NOT EXISTS terminal_incarnations("
    "company_id TEXT NOT NULL,replica_id TEXT NOT NULL,incarnation TEXT NOT NULL,"
    "generation INTEGER NOT NULL,"
    "state TEXT NOT NULL CHECK(state IN ('active','suspended','pending','retired')),"
    "PRIMARY KEY(company_id,replica_id,incarnation),"
    "UNIQUE(company_id,replica_id,generation));"
    "CREATE UNIQUE INDEX IF NOT EXISTS terminal_incarnations_owner "
    "ON terminal_incarnations(company_id,replica_id) WHERE state IN ('active','suspended');"
    "CREATE UNIQUE INDEX IF NOT EXISTS terminal_incarnations_candidate "
    "ON terminal_incarnations(company_id,replica_id) WHERE state='pending';";

SqlValue text_or_null(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return nullptr;
}

}  // namespace

StoreResult<void> ensure_application_report_tables(Store& store) {
  TOVRA_TRY(store.connection().exec(kReportTables));
  return {};
}

bool acknowledgement_confirms_report(std::string_view company_id, const nlohmann::json& report,
                                     const nlohmann::json& acknowledgement) {
  if (!json_text_is(json_member(acknowledgement, "company_id"), company_id)) return false;
  if (!json_text_is(json_member(report, "company_id"), company_id)) return false;
  for (std::string_view key : {"replica_id", "replica_incarnation", "kind"}) {
    if (json_member(report, key) != json_member(acknowledgement, key)) return false;
  }
  const std::optional<std::int64_t> acknowledged = json_integer(json_member(acknowledgement, "report_sequence"));
  if (!acknowledged) return false;
  // A report without a readable sequence is confirmed only by the largest one.
  const std::int64_t reported = json_integer(json_member(report, "report_sequence"))
                                    .value_or(std::numeric_limits<std::int64_t>::max());
  return *acknowledged >= reported;
}

StoreResult<void> acknowledge_application_report(Store& store, const nlohmann::json& report,
                                                 const nlohmann::json& acknowledgement) {
  TOVRA_TRY(ensure_application_report_tables(store));
  if (!acknowledgement_confirms_report(store.company_id(), report, acknowledgement)) {
    return refuse(std::string(kAcknowledgementDoesNotConfirm));
  }
  SqlValue sequence = nullptr;
  if (auto number = json_integer(json_member(report, "report_sequence"))) sequence = *number;
  // Only the stored report with this very sequence and body is marked; a newer
  // one that replaced it stays unacknowledged.
  TOVRA_TRY(store.connection().execute(
      "UPDATE application_acknowledgements SET acknowledged=1 "
      "WHERE company_id=?1 AND replica_id=?2 AND incarnation=?3 AND sequence=?4 AND body=?5",
      {store.company_id(), text_or_null(json_member(report, "replica_id")),
       text_or_null(json_member(report, "replica_incarnation")), sequence, canonical_json(report)}));
  return {};
}

StoreResult<std::vector<nlohmann::json>> list_unacknowledged_application_reports(Store& store) {
  TOVRA_TRY(ensure_application_report_tables(store));
  Statement statement = TOVRA_TRY(store.connection().cached(
      "SELECT body FROM application_acknowledgements WHERE company_id=?1 AND acknowledged=0 "
      "ORDER BY replica_id,incarnation"));
  statement.bind(1, store.company_id());
  std::vector<nlohmann::json> reports;
  while (TOVRA_TRY(statement.step())) {
    JsonParseResult parsed = parse_json_limited(statement.column_text(0));
    if (!parsed.ok()) return refuse(std::string(kStoredReportUnreadable));
    reports.push_back(std::move(parsed.value));
  }
  return reports;
}

}  // namespace tovra::store
