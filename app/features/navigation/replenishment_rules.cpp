#include "app/features/navigation/replenishment_rules.h"

namespace tovra::app::features::navigation {

bool canReceivePurchaseOrder(const std::vector<PurchaseOrderLineProgress>& lines, const QString& status) {
  if (status == QLatin1String("cancelled") || status == QLatin1String("received")) return false;
  for (const PurchaseOrderLineProgress& line : lines) {
    if (line.received < line.ordered) return true;
  }
  return false;
}

std::vector<native::ProductEntity> productsBelowReorder(const std::vector<native::ProductEntity>& products) {
  std::vector<native::ProductEntity> below;
  for (const native::ProductEntity& p : products) {
    if (!p.isActive || p.type == "service" || p.type == "non_stocked") continue;
    if (p.reorderPoint > 0 && p.onHand < p.reorderPoint) below.push_back(p);
  }
  return below;
}

}  // namespace tovra::app::features::navigation
