#include "app/features/navigation/menu_attention_providers.h"

#include <exception>

#include "app/domain/sales_order_views.h"
#include "app/features/cloud/sync_status_providers.h"
#include "app/features/lan/hub_status.h"
#include "app/features/navigation/replenishment_rules.h"
#include "app/shell/lan_connection_providers.h"
#include "app/shell/providers_records.h"

namespace tovra::app::features::navigation {

using shell::Ref;

namespace {

domain::SalesOrderViewRow salesOrderView(const native::SalesOrderEntity& order) {
  domain::SalesOrderViewRow row;
  row.status = order.status;
  row.paid = order.paid;
  row.total = order.total;
  row.invoiced = order.invoiced;
  row.documentNumber = order.number;
  row.terms = order.terms;
  row.fulfillmentState = "none";
  return row;
}

AttentionSources attentionSources(Ref& ref, const MenuGates& gates) {
  AttentionSources s;
  s.salesOrdersInView = [&ref](const QString& view) -> std::optional<int> {
    const auto& orders = ref.watch(shell::allSalesOrdersProvider);
    const auto* rows = orders.valueOrNull();
    if (!rows) return std::nullopt;
    try {
      return static_cast<int>(
          domain::applySalesOrderListView(*rows, view.toStdString(), salesOrderView).size());
    } catch (const std::exception&) {
      return std::nullopt;  // a rule the native library cannot answer yet: unknown
    }
  };
  s.onlineOrdersNeedingAnswer = [] { return 0; };
  s.productsBelowReorder = [&ref]() -> std::optional<int> {
    const auto* products = ref.watch(shell::allProductsProvider).valueOrNull();
    if (!products) return std::nullopt;
    return static_cast<int>(productsBelowReorder(*products).size());
  };
  s.purchaseOrdersToReceive = [&ref]() -> std::optional<int> {
    const auto* orders = ref.watch(shell::allPurchaseOrdersProvider).valueOrNull();
    const auto* lines = ref.watch(shell::allPurchaseOrderLinesProvider).valueOrNull();
    if (!orders || !lines) return std::nullopt;
    std::vector<PurchaseOrderRow> orderRows;
    orderRows.reserve(orders->size());
    for (const native::PurchaseOrderEntity& o : *orders) {
      orderRows.push_back({QString::fromStdString(o.id), QString::fromStdString(o.status)});
    }
    std::vector<PurchaseOrderLineRow> lineRows;
    lineRows.reserve(lines->size());
    for (const native::PurchaseOrderLineEntity& l : *lines) {
      lineRows.push_back({QString::fromStdString(l.purchaseOrderId), QString::fromStdString(l.productId),
                          l.quantity, l.receivedQuantity, l.deletedAt.has_value()});
    }
    return purchaseOrdersToReceive(orderRows, lineRows, canReceivePurchaseOrder);
  };
  s.restaurantFloor = [] { return AttentionSources::Floor{}; };
  if (gates.entryVisible(QStringLiteral("sync-status"))) {
    s.refusedWrites = ref.watch(lan::refusedWritesSummaryProvider).refused;
    if (const auto* n = ref.watch(cloud::undeliverableChangeCountProvider).valueOrNull()) {
      s.undeliverableChanges = static_cast<int>(*n);
    }
    if (const auto* status = ref.watch(cloud::syncStatusProvider).valueOrNull()) {
      s.lastSyncFailed = status->lastError.has_value();
    }
  }
  return s;
}

}  // namespace

shell::Provider<MenuGates> menuGatesProvider("menuGatesProvider", [](Ref& ref) {
  MenuGates gates;
  gates.seat = ref.watch(shell::isLanClientProvider) ? shell::MenuSeat::peer : shell::MenuSeat::hub;
  return gates;
});

shell::Provider<AttentionCounts> menuAttentionCountsProvider("menuAttentionCountsProvider", [](Ref& ref) {
  const MenuGates& gates = ref.watch(menuGatesProvider);
  return computeAttentionCounts(gates, attentionSources(ref, gates));
});

shell::Provider<std::vector<std::pair<QString, TovraModuleSignal>>> menuModuleSignalsProvider(
    "menuModuleSignalsProvider", [](Ref& ref) {
      const bool restaurant = ref.watch(menuGatesProvider).restaurantEnabled;
      return moduleSignals(ref.watch(menuAttentionCountsProvider), restaurant);
    });

shell::Provider<std::optional<std::pair<int, int>>> seatedTablesProvider(
    "seatedTablesProvider", [](Ref& ref) {
      // The floor tables come with the restaurant; none are known here yet.
      return seatedTables(ref.watch(menuGatesProvider).restaurantEnabled, {});
    });

}  // namespace tovra::app::features::navigation
