#pragma once
// The approval policy dispatcher publishes the author's saved policy
// proposals in the background. Until approval policies are built here there
// is no dispatcher; the shell keeps this provider watched so that it runs
// behind the back office once it exists.
#include <memory>

#include "app/shell/providers_core.h"

namespace tovra::app::features::approvals {

class ApprovalPolicyDispatcher {
 public:
  virtual ~ApprovalPolicyDispatcher() = default;
};

// The started dispatcher, or null (always null for now).
extern shell::Provider<std::shared_ptr<ApprovalPolicyDispatcher>> approvalPolicyDispatcherProvider;

}  // namespace tovra::app::features::approvals
