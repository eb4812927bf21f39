#pragma once
// The business activity log keeps 90 days.
#include <cstdint>

#include "core/store/store_error.h"
#include "core/store/time_text.h"

namespace tovra::store {

class Store;

inline constexpr std::int64_t kAuditLogKeepSeconds = 7'776'000;  // 90 days

// Deletes the store company's audit_logs rows created more than 90 days
// before `now`; marks audit_logs changed when any went. Answers how many.
StoreResult<std::int64_t> prune_audit_logs(Store& store, Instant now);

}  // namespace tovra::store
