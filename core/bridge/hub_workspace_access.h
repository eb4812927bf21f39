#pragma once
// How the LAN hub reaches its own workspace: each call sends one job to the
// workspace thread and waits for its answer.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace tovra::bridge {

// How the LAN hub reaches its own workspace (called on the hub's threads).
class HubWorkspaceAccess {
 public:
  explicit HubWorkspaceAccess(std::int64_t handle) : handle_(handle) {}
  std::int64_t handle() const { return handle_; }

  bool is_workspace_open() const;
  // None when the job fails (for instance the workspace is not open).
  std::optional<std::string> workspace_company() const;
  // The company's pending mutations, or the error's text.
  std::expected<std::int64_t, std::string> pending_change_count() const;

 private:
  std::int64_t handle_;
};

}  // namespace tovra::bridge
