#include "core/sync/authority_proofs.h"

#include <fmt/format.h>

#include "core/domain/authority/reconciliation_scope.h"
#include "core/store/json_text.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"
#include "core/store/time_text.h"
#include "core/sync/cloud_commands.h"
#include "core/sync/committed_application_report.h"

namespace tovra::store {

StoreResult<HubInstallation> require_original_hub(Store& store, const OriginalHubRefusals& refusals) {
  if (store.connection().in_transaction()) return refuse(std::string(refusals.in_transaction));
  auto identity = store_authority_identity(store);
  if (!identity) return refuse(std::string(refusals.no_identity));
  if (identity->from_hub_snapshot) return refuse(std::string(refusals.from_snapshot));
  std::string incarnation = TOVRA_TRY(require_device_identity(store, identity->identity));
  return HubInstallation{identity->identity, std::move(incarnation)};
}

StoreResult<std::optional<nlohmann::json>> load_stored_proof(Store& store, std::string_view proofs_table,
                                                             std::string_view command_id,
                                                             std::string_view unreadable) {
  auto stmt = TOVRA_TRY(store.connection().cached(
      fmt::format("SELECT body FROM {} WHERE company_id=?1 AND command_id=?2", proofs_table)));
  stmt.bind(1, store.company_id()).bind(2, command_id);
  if (!TOVRA_TRY(stmt.step())) return std::optional<nlohmann::json>{};
  JsonParseResult parsed = parse_json_limited(stmt.column_text(0));
  if (!parsed.ok()) return refuse(std::string(unreadable));
  return std::optional<nlohmann::json>(std::move(parsed.value));
}

StoreResult<void> require_command_live(const nlohmann::json& command, std::string_view invalid,
                                       std::string_view expired) {
  const std::string* expires = json_text_member(command, "expires_at");
  auto expiry = expires != nullptr ? parse_rfc3339(*expires) : std::nullopt;
  if (!expiry) return refuse(std::string(invalid));
  if (now_utc() >= *expiry || !json_member(command, "cancel_requested_at").is_null()) {
    return refuse(std::string(expired));
  }
  return {};
}

StoreResult<void> require_no_pending_work(Store& store, std::string_view command_id,
                                          std::string_view device_id, std::string_view family,
                                          std::string_view pending_work) {
  std::int64_t pending = TOVRA_TRY(store.connection().query_int64(
      "SELECT EXISTS(SELECT 1 FROM pending_mutations WHERE company_id=?1) OR EXISTS(SELECT 1 FROM "
      "cloud_command_inbox WHERE company_id=?1 AND id<>?2 AND cloud_acknowledged=0 AND "
      "json_extract(command_json,'$.target_device_id')=?3 AND json_extract(command_json,'$.operation_family')=?4)",
      {store.company_id(), std::string(command_id), std::string(device_id), std::string(family)}));
  if (pending != 0) return refuse(std::string(pending_work));
  return {};
}

StoreResult<nlohmann::json> require_report_covers_scope(Store& store, std::string_view device_id,
                                                        std::string_view family, std::string_view incarnation,
                                                        const Cursor& requested,
                                                        const ScopeReportRefusals& refusals) {
  auto report = TOVRA_TRY(load_application_report(store, device_id));
  if (!report) return refuse(std::string(refusals.no_report));
  auto resources = TOVRA_TRY(parse_reconciliation_scope(family, false));
  auto names = TOVRA_TRY(parse_reconciliation_scope(family, true));
  const nlohmann::json& listed = json_member(*report, "resources");
  if (!listed.is_array()) return refuse(std::string(refusals.no_resources));
  const nlohmann::json& exceptions = json_member(*report, "exceptions");
  if (!exceptions.is_array()) return refuse(std::string(refusals.no_exceptions));
  const std::string* report_incarnation = json_text_member(*report, "replica_incarnation");
  auto pulled = json_cursor(json_member(*report, "pull_cursor"));
  bool complete = json_integer_member(*report, "manifest_version") == 1 && report_incarnation != nullptr &&
                  *report_incarnation == incarnation && pulled && *pulled >= requested &&
                  all_scope_resources_listed(resources, listed) && !exceptions_touch_scope(exceptions, names);
  if (!complete) return refuse(std::string(refusals.incomplete));
  return std::move(*report);
}

StoreResult<std::string> fence_frozen_at(Store& store, std::string_view fence_table, std::string_view command_id,
                                         std::string_view device_id, std::string_view incarnation) {
  auto stmt = TOVRA_TRY(store.connection().cached(
      fmt::format("SELECT frozen_at FROM {} WHERE company_id=?1 AND command_id=?2 AND device_id=?3 "
                  "AND incarnation=?4",
                  fence_table)));
  stmt.bind(1, store.company_id()).bind(2, command_id).bind(3, device_id).bind(4, incarnation);
  if (!TOVRA_TRY(stmt.step())) return no_row_found();
  return stmt.column_text(0);
}

}  // namespace tovra::store
