#pragma once
// On-hand sums of stock movements for the app's product lists.

#include <vector>

#include "bridge/generated/records.h"
#include "core/store/error.h"

namespace tovra::domain {

using bridge::DomainOnHandMovement;
using bridge::DomainOnHandTotal;

// The sum of the movement quantities per product, in product id order. Every
// quantity text is read as JSON first; one that does not parse fails the
// whole sum with the reader's message.
Result<std::vector<DomainOnHandTotal>> compute_on_hand_by_product(
    const std::vector<DomainOnHandMovement>& movements);

}  // namespace tovra::domain
