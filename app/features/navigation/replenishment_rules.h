#pragma once
// The two stock rules the attention counts lean on: whether a purchase order
// can still be received, and which products have fallen below their reorder
// level.

#include <QString>
#include <vector>

#include "app/features/navigation/menu_attention.h"
#include "app/native/entities/entities.g.h"

namespace tovra::app::features::navigation {

// True when the order is neither cancelled nor received and some line still
// has quantity to receive.
bool canReceivePurchaseOrder(const std::vector<PurchaseOrderLineProgress>& lines, const QString& status);

// The active stocked products (not "service" or "non_stocked") whose reorder
// level is above 0 and whose on-hand quantity is below it.
std::vector<native::ProductEntity> productsBelowReorder(const std::vector<native::ProductEntity>& products);

}  // namespace tovra::app::features::navigation
