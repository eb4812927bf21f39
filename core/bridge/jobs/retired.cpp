#include "core/bridge/jobs/retired.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/bridge/workspace_thread.h"
#include "core/store/json_text.h"
#include "core/store/pending_queue.h"
#include "core/store/row_purge.h"
#include "core/sync/retired_records_report.h"

namespace tovra::bridge {

std::optional<Error> purge_refusal(std::string_view table) {
  if (std::ranges::find(kPurgeableTables, table) != std::end(kPurgeableTables)) return std::nullopt;
  return Error(fmt::format(
      "{} may not be purged; a hard delete for this reason covers only app_users and local_credentials. "
      "Business records are deleted with delete_row, which tombstones",
      table));
}

Result<std::string> retired_records_job(WorkspaceRegistry& registry, std::int64_t handle) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto report = store::retired_records_report(*workspace->store);
  if (!report) return std::unexpected(Error(report.error()));
  nlohmann::json by_table = nlohmann::json::object();
  auto records = report->find("records");
  if (records != report->end() && records->is_array()) {
    for (const nlohmann::json& record : *records) {
      if (!record.is_object()) continue;
      auto table = record.find("tableName");
      auto id = record.find("recordId");
      if (table == record.end() || id == record.end() || !table->is_string() || !id->is_string()) continue;
      nlohmann::json& ids = by_table[table->get<std::string>()];
      if (ids.is_null()) ids = nlohmann::json::array();
      ids.push_back(*id);
    }
  }
  return store::canonical_json(by_table);
}

Result<PurgeOutcome> purge_local_rows_in_store(store::Store& store, std::string_view table,
                                               const std::vector<std::string>& ids) {
  return store::store_in_savepoint(store, [&]() -> Result<PurgeOutcome> {
    auto bound = store::bind_schema_table(store, table);
    if (!bound) return std::unexpected(Error(bound.error()));
    auto rows = store::delete_rows_by_id(*bound, ids);
    if (!rows) return std::unexpected(Error(rows.error()));
    auto mutations = store::forget_record_mutations(store.connection(), store.company_id(), table, ids);
    if (!mutations) return std::unexpected(Error(mutations.error()));
    return PurgeOutcome{*rows, *mutations};
  });
}

Result<PurgeOutcome> purge_local_rows_job(WorkspaceRegistry& registry, std::int64_t handle,
                                          const std::string& table, const std::vector<std::string>& ids) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  store::Store& store = *workspace->store;
  PurgeOutcome outcome = TOVRA_TRY(purge_local_rows_in_store(store, table, ids));
  if (outcome.pendingMutationsDeleted > 0) store::store_mark_table_changed(store, "pending_mutations");
  return outcome;
}

// ---- Bridge functions

Result<std::string> api::retired_records(std::int64_t handle) {
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return retired_records_job(registry, handle); });
}

Result<PurgeOutcome> api::purge_local_rows(std::int64_t handle, std::string table, std::vector<std::string> ids,
                                           PurgeReason /*reason: one value only; checked by the decoder*/) {
  if (auto refused = purge_refusal(table)) return std::unexpected(std::move(*refused));
  return run_on_workspace_thread([handle, table = std::move(table), ids = std::move(ids)](WorkspaceRegistry& registry) {
    return purge_local_rows_job(registry, handle, table, ids);
  });
}

}  // namespace tovra::bridge
