#include "app/native/native_rehome.h"

#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

std::optional<QueueRepair> queueRepairFrom(const std::optional<bridge::QueueRepair>& native) {
  if (!native) return std::nullopt;
  QueueRepair repair;
  for (const auto& c : native->companies) repair.stranded.push_back(StrandedQueueCompany{c.companyId});
  repair.changes = native->changes;
  return repair;
}

QCoro::Task<std::optional<QueueRepair>> NativeRehome::planQueueRepair(std::string companyId) {
  auto plan = co_await planQueueCompanyRepair(workspace_->handle(), companyId);
  co_return queueRepairFrom(plan);
}

QCoro::Task<int64_t> NativeRehome::repairQueueRoutes(std::string companyId) {
  co_return co_await repairQueueCompanyRoutes(workspace_->handle(), companyId);
}

}  // namespace tovra::app::native
