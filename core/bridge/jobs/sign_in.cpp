#include "core/bridge/jobs/sign_in.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/bridge/workspace_thread.h"
#include "core/store/pending_queue.h"
#include "core/store/rows.h"
#include "core/store/time_text.h"

namespace tovra::bridge {

namespace {

// "activity-" + a fresh mutation id without its "mutation-" prefix + "-" +
// the row's index in the job.
std::string activity_row_id(std::size_t index) {
  constexpr std::string_view kPrefix = "mutation-";
  std::string id = store::new_mutation_id();
  if (id.starts_with(kPrefix)) id.erase(0, kPrefix.size());
  return fmt::format("activity-{}-{}", id, index);
}

}  // namespace

Result<void> record_failed_sign_in_job(WorkspaceRegistry& registry, std::int64_t handle,
                                       const FailedSignIn& attempt) {
  OpenWorkspace* workspace = TOVRA_TRY(registry.lookup(handle));
  store::Store& store = *workspace->store;
  const std::string now = store::now_rfc3339_millis();
  auto bound = store::bind_schema_table(store, "audit_logs");
  if (!bound) return std::unexpected(Error(bound.error()));
  // A plain business write: no protocol markers, no activity context.
  store::RowWrite write;
  write.bound = *bound;
  write.business = true;

  nlohmann::ordered_json metadata;
  metadata["attempts"] = attempt.attempts;
  metadata["deviceId"] = attempt.device_id;
  metadata["deviceName"] = attempt.device_name;
  metadata["method"] = attempt.method;
  metadata["source"] = "event";
  const std::string metadata_text = metadata.dump();

  std::vector<std::string_view> actions = {"auth.sign_in_failed"};
  if (attempt.locked_out) actions.push_back("auth.locked_out");
  for (std::size_t index = 0; index < actions.size(); ++index) {
    store::StoredRow row = {
        {"id", activity_row_id(index)},
        {"company_id", store.company_id()},
        {"created_at", now},
        {"updated_at", now},
        {"version", 1},
        {"actor_id", attempt.user_id},
        {"actor", attempt.user_name.empty() ? std::string("System") : attempt.user_name},
        {"action", actions[index]},
        {"entity", "app_user"},
        {"entity_id", attempt.user_id},
        {"metadata", metadata_text},
    };
    auto saved = store::store_save_row_checked(write, row);
    if (!saved) return std::unexpected(Error(saved.error()));
  }
  return {};
}

Result<void> record_failed_sign_in(std::int64_t handle, FailedSignIn attempt) {
  return run_external_write(handle, [handle, attempt = std::move(attempt)](WorkspaceRegistry& registry) {
    return record_failed_sign_in_job(registry, handle, attempt);
  });
}

}  // namespace tovra::bridge
