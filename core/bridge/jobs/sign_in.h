#pragma once
// The trace that a refused local sign-in of a known account leaves in the
// business activity log of the hub's workspace.
#include <cstdint>
#include <string>

#include "core/bridge/registry.h"

namespace tovra::bridge {

struct FailedSignIn {
  std::string user_id;      // the matched app_users row
  std::string user_name;    // its name; may be empty
  std::string device_id;    // the till's client id
  std::string device_name;  // the till's client name
  std::string method;       // "pin" or "password"
  std::int64_t attempts = 0;
  bool locked_out = false;
};

// Writes one audit_logs row "auth.sign_in_failed" and, when the attempt
// locked the account, a second one "auth.locked_out", each as a business row
// with an id of its own. Rows saved before a failure stay.
Result<void> record_failed_sign_in_job(WorkspaceRegistry& registry, std::int64_t handle,
                                       const FailedSignIn& attempt);

// Sends the job as a write from outside the app: it waits while the app holds
// a bridge transaction on the workspace.
Result<void> record_failed_sign_in(std::int64_t handle, FailedSignIn attempt);

}  // namespace tovra::bridge
