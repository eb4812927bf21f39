#include "core/bridge/jobs/reports.h"

#include "core/store/json_text.h"
#include "core/sync/application_reports.h"
#include "core/sync/replica_report_match.h"

namespace tovra::bridge {

Result<std::vector<std::string>> unacknowledged_reports_job(WorkspaceRegistry& registry, std::int64_t handle) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto reports = store::list_unacknowledged_application_reports(*workspace->store);
  if (!reports) return std::unexpected(Error(reports.error()));
  // Stored bodies are canonical texts, so writing them again gives them back
  // byte for byte.
  std::vector<std::string> bodies;
  bodies.reserve(reports->size());
  for (const nlohmann::json& report : *reports) bodies.push_back(store::canonical_json(report));
  return bodies;
}

Result<bool> report_matches_replica_job(WorkspaceRegistry& registry, std::int64_t handle,
                                        const nlohmann::json& object) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto matches = store::report_names_this_replica(*workspace->store, object);
  if (!matches) return std::unexpected(Error(matches.error()));
  return *matches;
}

Result<void> acknowledge_report_job(WorkspaceRegistry& registry, std::int64_t handle, const nlohmann::json& report,
                                    const nlohmann::json& acknowledgement) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  auto acknowledged = store::acknowledge_application_report(*workspace->store, report, acknowledgement);
  if (!acknowledged) return std::unexpected(Error(acknowledged.error()));
  return {};
}

}  // namespace tovra::bridge
