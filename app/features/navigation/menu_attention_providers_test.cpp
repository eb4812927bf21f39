#include "app/features/navigation/menu_attention_providers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/domain/domain_calls.h"
#include "app/features/cloud/sync_status_providers.h"
#include "app/features/navigation/replenishment_rules.h"
#include "app/shell/providers_records.h"

namespace tovra::app::features::navigation {
namespace {

using shell::Ref;
using shell::StreamSink;
using Orders = std::vector<native::SalesOrderEntity>;

MenuGates owner() {
  MenuGates g;
  g.role = QStringLiteral("owner");
  g.roleCatalog = [](const QString&, const QString&) { return true; };
  return g;
}

native::SalesOrderEntity order(const char* number, const char* status, double total, double paid,
                               double invoiced) {
  native::SalesOrderEntity o;
  o.id = number;
  o.number = number;
  o.status = status;
  o.total = total;
  o.paid = paid;
  o.invoiced = invoiced;
  return o;
}

native::PurchaseOrderLineEntity line(const char* orderId, double ordered, double received,
                                     bool deleted = false) {
  native::PurchaseOrderLineEntity l;
  l.purchaseOrderId = orderId;
  l.productId = "p";
  l.quantity = ordered;
  l.receivedQuantity = received;
  if (deleted) l.deletedAt = "2026-01-01T00:00:00Z";
  return l;
}

std::optional<int> countOf(const AttentionCounts& counts, const char* key) {
  for (const auto& [k, v] : counts) {
    if (k == QLatin1String(key)) return v;
  }
  return -1;  // absent
}

template <class T>
shell::Override loading(const shell::StreamProvider<T>& provider) {
  return shell::overrideWith(provider, std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>(
                                           [](Ref&, StreamSink<T>) -> QCoro::Task<void> { co_return; }));
}

// The records of a small shop; the sales orders are fed by the test.
struct AttentionFixture : ::testing::Test {
  std::shared_ptr<std::optional<StreamSink<Orders>>> orders =
      std::make_shared<std::optional<StreamSink<Orders>>>();
  std::unique_ptr<shell::ProviderContainer> container;
  domain::DomainCallsOverride calls;

  void make(MenuGates gates) {
    native::ProductEntity low;
    low.isActive = true;
    low.type = "inventory";
    low.reorderPoint = 5;
    low.onHand = 2;
    native::ProductEntity service = low;
    service.type = "service";
    native::PurchaseOrderEntity open, emptied, cancelled;
    open.id = "po-open";
    open.status = "ordered";
    emptied.id = "po-emptied";
    emptied.status = "ordered";
    cancelled.id = "po-cancelled";
    cancelled.status = "cancelled";
    native::SyncStatus failed;
    failed.lastError = "The server did not answer.";
    auto feed = orders;
    container = std::make_unique<shell::ProviderContainer>(std::vector<shell::Override>{
        shell::overrideWithValue(menuGatesProvider, std::move(gates)),
        shell::overrideWith(shell::allSalesOrdersProvider,
                            std::function<QCoro::Task<void>(Ref&, StreamSink<Orders>)>(
                                [feed](Ref&, StreamSink<Orders> sink) -> QCoro::Task<void> {
                                  *feed = sink;
                                  co_return;
                                })),
        shell::overrideWithValue(shell::allProductsProvider,
                                 shell::AsyncValue<std::vector<native::ProductEntity>>::data({low, service})),
        shell::overrideWithValue(shell::allPurchaseOrdersProvider,
                                 std::vector<native::PurchaseOrderEntity>{open, emptied, cancelled}),
        shell::overrideWithValue(
            shell::allPurchaseOrderLinesProvider,
            std::vector<native::PurchaseOrderLineEntity>{
                line("po-open", 10, 4), line("po-emptied", 10, 0, true), line("po-cancelled", 3, 0)}),
        shell::overrideWithValue(cloud::syncStatusProvider, failed),
        loading(cloud::undeliverableChangeCountProvider),
    });
  }
};

TEST_F(AttentionFixture, CountsFollowTheRecordsAsTheyArrive) {
  calls->domainIsPosReceipt = [](const std::string&, const std::string&) { return false; };
  make(owner());
  int changes = 0;
  auto subscription =
      container->listen(menuAttentionCountsProvider, [&](const AttentionCounts&) { ++changes; });

  // While the sales orders load, their three keys are there without a count.
  AttentionCounts counts = container->read(menuAttentionCountsProvider);
  EXPECT_EQ(countOf(counts, "to-fulfil"), std::nullopt);
  EXPECT_EQ(countOf(counts, "to-invoice"), std::nullopt);
  EXPECT_EQ(countOf(counts, "awaiting-payment"), std::nullopt);
  EXPECT_EQ(countOf(counts, "below-reorder"), 1);  // the service does not count
  EXPECT_EQ(countOf(counts, "deliveries"), 1);     // all lines deleted: nothing to receive; cancelled: none
  EXPECT_EQ(countOf(counts, "sync-problems"), 1);  // the failed last sync alone
  EXPECT_EQ(countOf(counts, "approvals"), -1);     // nobody signed in

  ASSERT_TRUE(orders->has_value());
  (*orders)->add({order("SO-1", "open", 100, 0, 0), order("SO-2", "open", 50, 50, 50),
                  order("SO-3", "draft", 10, 0, 0)});
  EXPECT_GT(changes, 0);
  counts = container->read(menuAttentionCountsProvider);
  EXPECT_EQ(countOf(counts, "to-fulfil"), 2);
  EXPECT_EQ(countOf(counts, "to-invoice"), 1);
  EXPECT_EQ(countOf(counts, "awaiting-payment"), 1);

  const auto moduleSignalList = container->read(menuModuleSignalsProvider);
  ASSERT_EQ(moduleSignalList.size(), 8u);
  for (const auto& [module, signal] : moduleSignalList) {
    if (module == "sales" || module == "purchasing") {
      EXPECT_EQ(signal, TovraModuleSignal::waiting) << module.toStdString();
    }
    if (module == "options") {
      EXPECT_EQ(signal, TovraModuleSignal::wrong);
    }
  }
  EXPECT_EQ(container->read(seatedTablesProvider), std::nullopt);  // restaurant off
}

TEST_F(AttentionFixture, ARuleTheNativeLibraryCannotAnswerLeavesOnlyItsCountUnknown) {
  calls->domainIsPosReceipt = [](const std::string&, const std::string&) -> bool {
    throw std::runtime_error("domain_is_pos_receipt is not available yet");
  };
  make(owner());
  auto subscription = container->listen(menuAttentionCountsProvider, [](const AttentionCounts&) {});
  ASSERT_TRUE(orders->has_value());
  (*orders)->add({order("SO-9", "open", 100, 0, 0)});
  const AttentionCounts counts = container->read(menuAttentionCountsProvider);
  EXPECT_EQ(countOf(counts, "to-fulfil"), 1);
  EXPECT_EQ(countOf(counts, "to-invoice"), std::nullopt);
  EXPECT_EQ(countOf(counts, "awaiting-payment"), 1);
}

TEST_F(AttentionFixture, PagesATillCannotReachGiveNoKeys) {
  MenuGates till = owner();
  till.seat = shell::MenuSeat::peer;
  make(till);
  const AttentionCounts counts = container->read(menuAttentionCountsProvider);
  EXPECT_EQ(countOf(counts, "deliveries"), -1);
  EXPECT_EQ(countOf(counts, "sync-problems"), -1);
  EXPECT_EQ(countOf(counts, "below-reorder"), 1);
}

TEST(ReplenishmentRules, CanReceivePurchaseOrder) {
  const std::vector<PurchaseOrderLineProgress> open = {{"a", 5, 5}, {"b", 3, 1}};
  const std::vector<PurchaseOrderLineProgress> done = {{"a", 5, 5}};
  EXPECT_TRUE(canReceivePurchaseOrder(open, "ordered"));
  EXPECT_FALSE(canReceivePurchaseOrder(done, "ordered"));
  EXPECT_FALSE(canReceivePurchaseOrder({}, "ordered"));
  EXPECT_FALSE(canReceivePurchaseOrder(open, "cancelled"));
  EXPECT_FALSE(canReceivePurchaseOrder(open, "received"));
}

}  // namespace
}  // namespace tovra::app::features::navigation
