#pragma once
// What a till last learned of its hub's stock replenishment support
// (lan_replenishment_capability, written when the till bootstraps).
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

struct ReplenishmentCapability {
  bool advertised = false;
  bool enabled = false;
  bool operator==(const ReplenishmentCapability&) const = default;
};

// Both false when the table or the company's row is missing; only a failed
// probe of the table is an error.
StoreResult<ReplenishmentCapability> read_replenishment_capability(Store& store);

}  // namespace tovra::store
