#include "app/features/navigation/menu_attention.h"

namespace tovra::app::features::navigation {
namespace {

template <typename F>
std::optional<int> ask(const F& source) {
  return source ? source() : std::nullopt;
}

}  // namespace

AttentionCounts computeAttentionCounts(const MenuGates& gates, const AttentionSources& s) {
  AttentionCounts counts;
  auto visible = [&](const char* pageId) { return gates.entryVisible(QString::fromLatin1(pageId)); };

  const bool unfulfilled = visible("sales-order-list-unfulfilled");
  const bool uninvoiced = visible("sales-order-list-uninvoiced");
  const bool unpaid = visible("sales-order-list-unpaid");
  auto inView = [&](const char* view) -> std::optional<int> {
    return s.salesOrdersInView ? s.salesOrdersInView(QString::fromLatin1(view)) : std::nullopt;
  };
  if (unfulfilled) counts.emplace_back(QStringLiteral("to-fulfil"), inView("unfulfilled"));
  if (uninvoiced) counts.emplace_back(QStringLiteral("to-invoice"), inView("uninvoiced"));
  if (unpaid) counts.emplace_back(QStringLiteral("awaiting-payment"), inView("unpaid"));
  if (visible("online-orders")) {
    counts.emplace_back(QStringLiteral("online-orders"),
                        s.onlineOrdersNeedingAnswer ? s.onlineOrdersNeedingAnswer() : 0);
  }
  if (visible("reorder-stock")) counts.emplace_back(QStringLiteral("below-reorder"), ask(s.productsBelowReorder));
  if (visible("requisitions") && s.mayManageRequisitions) {
    counts.emplace_back(QStringLiteral("requests"), ask(s.submittedRequisitions));
  }
  if (visible("stock-count")) counts.emplace_back(QStringLiteral("counts-in-progress"), ask(s.locationsWithCountDraft));
  if (visible("receive-stock")) counts.emplace_back(QStringLiteral("deliveries"), ask(s.purchaseOrdersToReceive));
  if (gates.restaurantEnabled) {
    std::optional<AttentionSources::Floor> floor;
    auto readFloor = [&]() -> const AttentionSources::Floor& {
      if (!floor) floor = s.restaurantFloor ? s.restaurantFloor() : AttentionSources::Floor{};
      return *floor;
    };
    if (visible("restaurant-tables")) counts.emplace_back(QStringLiteral("bills-open"), readFloor().openBills);
    if (visible("restaurant-kitchen")) counts.emplace_back(QStringLiteral("tickets-waiting"), readFloor().ticketsWaiting);
    if (visible("restaurant-prep")) counts.emplace_back(QStringLiteral("prep-below-par"), ask(s.prepBelowPar));
    if (visible("restaurant-reservations")) {
      counts.emplace_back(QStringLiteral("bookings-today"), readFloor().bookingsAheadToday);
    }
  }
  if (s.userSignedIn && gates.seat == shell::MenuSeat::hub) {
    counts.emplace_back(QStringLiteral("approvals"), s.approvalsWaiting);
  }
  if (visible("sync-status")) {
    counts.emplace_back(QStringLiteral("sync-problems"),
                        s.refusedWrites + s.undeliverableChanges.value_or(0) + (s.lastSyncFailed ? 1 : 0));
  }
  return counts;
}

TovraModuleSignal moduleSignal(const QString& moduleId, const shell::TovraModuleMenuSpec* spec,
                               const AttentionCounts& counts, bool restaurantEnabled) {
  if (!spec) return TovraModuleSignal::none;
  bool waits = false;
  for (const shell::TovraAttentionSpec& item : spec->attention) {
    if (item.targetPageId == QStringLiteral("online-orders")) {
      const char* owner = restaurantEnabled ? "restaurant" : "sales";
      if (moduleId != QLatin1String(owner)) continue;
    }
    int count = 0;
    for (const auto& [key, value] : counts) {
      if (key == item.countKey) count = value.value_or(0);
    }
    if (count <= 0) continue;
    if (item.problem && moduleId == QLatin1String("options")) return TovraModuleSignal::wrong;
    waits = true;
  }
  return waits ? TovraModuleSignal::waiting : TovraModuleSignal::none;
}

std::vector<std::pair<QString, TovraModuleSignal>> moduleSignals(const AttentionCounts& counts,
                                                                 bool restaurantEnabled) {
  std::vector<std::pair<QString, TovraModuleSignal>> out;
  for (const shell::TovraModule& module : shell::tovraModules()) {
    out.emplace_back(module.moduleId, moduleSignal(module.moduleId, shell::moduleMenuSpec(module.moduleId), counts,
                                                   restaurantEnabled));
  }
  return out;
}

int purchaseOrdersToReceive(const std::vector<PurchaseOrderRow>& orders, const std::vector<PurchaseOrderLineRow>& lines,
                            const CanReceive& canReceive) {
  std::map<QString, std::vector<PurchaseOrderLineProgress>> byOrder;
  for (const PurchaseOrderLineRow& line : lines) {
    if (line.deleted) continue;
    byOrder[line.purchaseOrderId].push_back({line.productId, line.ordered, line.received});
  }
  int count = 0;
  static const std::vector<PurchaseOrderLineProgress> none;
  for (const PurchaseOrderRow& order : orders) {
    const auto found = byOrder.find(order.id);
    if (canReceive && canReceive(found == byOrder.end() ? none : found->second, order.status)) ++count;
  }
  return count;
}

std::optional<std::pair<int, int>> seatedTables(bool restaurantEnabled, const std::vector<bool>& tableHasOpenOrder) {
  if (!restaurantEnabled || tableHasOpenOrder.empty()) return std::nullopt;
  int seated = 0;
  for (bool open : tableHasOpenOrder) seated += open ? 1 : 0;
  return std::make_pair(seated, static_cast<int>(tableHasOpenOrder.size()));
}

}  // namespace tovra::app::features::navigation
