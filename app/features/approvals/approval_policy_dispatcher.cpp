#include "app/features/approvals/approval_policy_dispatcher.h"

namespace tovra::app::features::approvals {

shell::Provider<std::shared_ptr<ApprovalPolicyDispatcher>> approvalPolicyDispatcherProvider(
    "approvalPolicyDispatcherProvider",
    [](shell::Ref&) { return std::shared_ptr<ApprovalPolicyDispatcher>(); });

}  // namespace tovra::app::features::approvals
