#pragma once
// NativeRehome: queued changes still routed to another company than the
// workspace's own, and their re-routing. One bridge call per operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "bridge/generated/records.h"

namespace tovra::app::native {

class NativeWorkspace;

struct StrandedQueueCompany {
  std::string companyId;
};

struct QueueRepair {
  std::vector<StrandedQueueCompany> stranded;
  int64_t changes = 0;
};

std::optional<QueueRepair> queueRepairFrom(const std::optional<bridge::QueueRepair>& native);

class NativeRehome {
 public:
  explicit NativeRehome(NativeWorkspace& workspace) : workspace_(&workspace) {}

  // Absent when nothing is stranded.
  QCoro::Task<std::optional<QueueRepair>> planQueueRepair(std::string companyId);
  QCoro::Task<int64_t> repairQueueRoutes(std::string companyId);

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
