#include "core/sync/committed_application_report.h"

#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/sync/application_reports.h"
#include "core/sync/application_state.h"

namespace tovra::store {

StoreResult<std::optional<nlohmann::json>> load_application_report(Store& store, std::string_view device_id) {
  TOVRA_TRY(ensure_application_report_tables(store));
  if (device_id.empty() || device_id.size() > 200) return refuse("A valid device identity is required.");
  std::string incarnation = TOVRA_TRY(cloud_replica_incarnation(store, device_id));
  auto stmt = TOVRA_TRY(store.connection().cached(
      "SELECT body FROM application_acknowledgements WHERE company_id=?1 AND replica_id=?2 "
      "AND incarnation=?3 AND acknowledged=1 AND json_extract(body,'$.kind')='hub'"));
  stmt.bind(1, store.company_id()).bind(2, device_id).bind(3, incarnation);
  if (!TOVRA_TRY(stmt.step())) return std::nullopt;
  JsonParseResult parsed = parse_json_limited(stmt.column_text(0));
  if (!parsed.ok()) return refuse(std::string(kStoredReportUnreadable));
  return std::optional<nlohmann::json>(std::move(parsed.value));
}

}  // namespace tovra::store
