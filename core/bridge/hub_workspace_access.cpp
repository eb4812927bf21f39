#include "core/bridge/hub_workspace_access.h"

#include <utility>

#include "core/bridge/registry.h"
#include "core/bridge/workspace_thread.h"

namespace tovra::bridge {

bool HubWorkspaceAccess::is_workspace_open() const {
  std::int64_t handle = handle_;
  return run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry.find(handle) != nullptr; });
}

std::optional<std::string> HubWorkspaceAccess::workspace_company() const {
  std::int64_t handle = handle_;
  auto company = run_on_workspace_thread(
      [handle](WorkspaceRegistry& registry) { return registry_company_id(registry, handle); });
  if (!company) return std::nullopt;
  return std::move(*company);
}

std::expected<std::int64_t, std::string> HubWorkspaceAccess::pending_change_count() const {
  std::int64_t handle = handle_;
  auto count = run_on_workspace_thread([handle](WorkspaceRegistry& registry) -> Result<std::int64_t> {
    auto workspace = registry.lookup(handle);
    if (!workspace) return std::unexpected(workspace.error());
    store::Store& store = *(*workspace)->store;
    auto counted = store.connection().query_int64(
        "SELECT COUNT(*) FROM \"pending_mutations\" WHERE \"company_id\" = ?1", {store.company_id()});
    if (!counted) return std::unexpected(Error(counted.error()));
    return *counted;
  });
  if (!count) return std::unexpected(count.error().text());
  return *count;
}

}  // namespace tovra::bridge
