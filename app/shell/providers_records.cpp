// g++ 12 reports a false "may be used uninitialized" inside the watch's
// variant once it is instantiated for a set of texts (the exception_ptr
// alternative is never read unless it was stored).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "app/shell/providers_records.h"

#include "app/shell/lan_connection_providers.h"
#include "app/shell/stock_on_hand.h"
#include "app/shell/workspace_runtime.h"

namespace tovra::app::shell {

namespace {

using native::NativeWorkspace;
using StorePtr = std::shared_ptr<NativeWorkspace>;

// The open store, watched so that this build is replaced with the store.
// The store object stays alive while this build's value is current.
QCoro::Task<StorePtr> watchStore(Ref& ref) {
  StorePtr store = co_await ref.watchFuture(storeProvider);
  if (!store) throw std::logic_error("The workspace store is not open.");
  ref.onDispose([store] {});
  co_return store;
}

// A repository provider's build: a new repository over the current store.
template <class Repo, class Make>
typename FutureProvider<Repo>::Build repositoryOver(Make make) {
  return [make](Ref& ref) -> QCoro::Task<Repo> {
    StorePtr store = co_await watchStore(ref);
    co_return make(*store, ref);
  };
}

template <class T>
typename FutureProvider<native::NativeEntityRepository<T>>::Build businessRepository(
    const native::EntityCodec<T>& codec) {
  return repositoryOver<native::NativeEntityRepository<T>>(
      [&codec](NativeWorkspace& store, Ref& ref) { return store.repository(codec, businessWrites(ref)); });
}

template <class T>
T same(T value) {
  return value;
}

template <class S>
struct StreamItem;
template <class U>
struct StreamItem<native::WatchStream<U>> {
  using type = U;
};

// An all-record provider's build: every row of the source repository's table.
template <class Repo>
auto allRowsOf(const FutureProvider<Repo>& source) {
  using Rows = typename StreamItem<decltype(std::declval<const Repo&>().watchAll())>::type;
  return typename StreamProvider<Rows>::Build([&source](Ref& ref, StreamSink<Rows> sink) -> QCoro::Task<void> {
    Repo repository = co_await ref.watchFuture(source);
    co_await forwardWatch(ref, sink, repository.watchAll(), same<Rows>);
  });
}

}  // namespace

// --- settings ------------------------------------------------------------------

std::function<void(const std::optional<native::SettingsEntity>&)>& settingsEmissionHook() {
  static std::function<void(const std::optional<native::SettingsEntity>&)> hook;
  return hook;
}

FutureProvider<native::NativeEntityRepository<native::SettingsEntity>> settingsRepositoryProvider(
    "settingsRepositoryProvider", businessRepository(native::settingsEntityCodec));

StreamProvider<std::optional<native::SettingsEntity>> settingsProvider(
    "settingsProvider",
    [](Ref& ref, StreamSink<std::optional<native::SettingsEntity>> sink) -> QCoro::Task<void> {
      auto repository = co_await ref.watchFuture(settingsRepositoryProvider);
      co_await forwardWatch(ref, sink, repository.watchAll(), [](std::vector<native::SettingsEntity> rows) {
        std::optional<native::SettingsEntity> first;
        if (!rows.empty()) first = std::move(rows.front());
        if (auto& hook = settingsEmissionHook()) hook(first);
        return first;
      });
    });

NotifierProvider<WorkspaceIdentityTransition, bool> workspaceIdentityTransitionProvider(
    "workspaceIdentityTransitionProvider");

std::shared_ptr<const native::WriteWiring> businessWrites(Ref&) {
  return std::make_shared<const native::BusinessWrites>();
}

// --- repositories ----------------------------------------------------------------

FutureProvider<native::NativeCustomersRepository> customersRepositoryProvider(
    "customersRepositoryProvider", repositoryOver<native::NativeCustomersRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.customers(businessWrites(ref));
    }));
FutureProvider<native::NativeSuppliersRepository> suppliersRepositoryProvider(
    "suppliersRepositoryProvider", repositoryOver<native::NativeSuppliersRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.suppliers(businessWrites(ref));
    }));
FutureProvider<native::NativeProductsRepository> productsRepositoryProvider(
    "productsRepositoryProvider", repositoryOver<native::NativeProductsRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.products(businessWrites(ref));
    }));
FutureProvider<native::NativeProductsRepository> posProductsRepositoryProvider(
    "posProductsRepositoryProvider",
    repositoryOver<native::NativeProductsRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.products(businessWrites(ref));
    }));

namespace {
SalesOrdersRepository salesOrders(NativeWorkspace& s, Ref& ref) {
  return s.document(native::salesOrderEntityCodec, bridge::DocumentKind::salesOrder, native::salesOrderLineEntityCodec,
                    businessWrites(ref));
}
}  // namespace

FutureProvider<SalesOrdersRepository> salesOrdersRepositoryProvider("salesOrdersRepositoryProvider",
                                                                    repositoryOver<SalesOrdersRepository>(salesOrders));
FutureProvider<SalesOrdersRepository> posSalesOrdersRepositoryProvider(
    "posSalesOrdersRepositoryProvider", repositoryOver<SalesOrdersRepository>(salesOrders));
FutureProvider<PurchaseOrdersRepository> purchaseOrdersRepositoryProvider(
    "purchaseOrdersRepositoryProvider", repositoryOver<PurchaseOrdersRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.document(native::purchaseOrderEntityCodec, bridge::DocumentKind::purchaseOrder,
                        native::purchaseOrderLineEntityCodec, businessWrites(ref));
    }));
FutureProvider<QuotesRepository> quotesRepositoryProvider(
    "quotesRepositoryProvider", repositoryOver<QuotesRepository>([](NativeWorkspace& s, Ref& ref) {
      return s.document(native::salesQuoteEntityCodec, bridge::DocumentKind::salesQuote,
                        native::salesQuoteLineEntityCodec, businessWrites(ref));
    }));
FutureProvider<native::NativeEntityRepository<native::SalesOrderLineEntity>> salesOrderLinesRepositoryProvider(
    "salesOrderLinesRepositoryProvider", businessRepository(native::salesOrderLineEntityCodec));
FutureProvider<native::NativeEntityRepository<native::StockMovementEntity>> stockMovementsRepositoryProvider(
    "stockMovementsRepositoryProvider", businessRepository(native::stockMovementEntityCodec));
FutureProvider<native::NativeEntityRepository<native::StockMovementEntity>> posStockMovementsRepositoryProvider(
    "posStockMovementsRepositoryProvider", businessRepository(native::stockMovementEntityCodec));
FutureProvider<native::NativeEntityRepository<native::CustomerPaymentEntity>> customerPaymentsRepositoryProvider(
    "customerPaymentsRepositoryProvider", businessRepository(native::customerPaymentEntityCodec));
FutureProvider<native::NativeEntityRepository<native::CustomerPaymentEntity>> posCustomerPaymentsRepositoryProvider(
    "posCustomerPaymentsRepositoryProvider", businessRepository(native::customerPaymentEntityCodec));
FutureProvider<native::NativeEntityRepository<native::SupplierPaymentEntity>> supplierPaymentsRepositoryProvider(
    "supplierPaymentsRepositoryProvider", businessRepository(native::supplierPaymentEntityCodec));
FutureProvider<native::NativeEntityRepository<native::InvoiceEntity>> invoicesRepositoryProvider(
    "invoicesRepositoryProvider", businessRepository(native::invoiceEntityCodec));
FutureProvider<native::NativeEntityRepository<native::TaxCodeEntity>> taxCodesRepositoryProvider(
    "taxCodesRepositoryProvider", businessRepository(native::taxCodeEntityCodec));
FutureProvider<native::NativeEntityRepository<native::ProductCategoryEntity>> categoriesRepositoryProvider(
    "categoriesRepositoryProvider", businessRepository(native::productCategoryEntityCodec));
FutureProvider<native::NativeEntityRepository<native::LocationEntity>> locationsRepositoryProvider(
    "locationsRepositoryProvider", businessRepository(native::locationEntityCodec));
FutureProvider<native::NativeEntityRepository<native::SublocationEntity>> sublocationsRepositoryProvider(
    "sublocationsRepositoryProvider", businessRepository(native::sublocationEntityCodec));
FutureProvider<native::NativeEntityRepository<native::PosApprovalRequestEntity>> posApprovalRequestsRepositoryProvider(
    "posApprovalRequestsRepositoryProvider", businessRepository(native::posApprovalRequestEntityCodec));
FutureProvider<native::NativeEntityRepository<native::DigitalReceiptDeliveryEntity>>
    digitalReceiptDeliveriesRepositoryProvider("digitalReceiptDeliveriesRepositoryProvider",
                                               businessRepository(native::digitalReceiptDeliveryEntityCodec));
FutureProvider<native::NativeEntityRepository<native::AuditLogEntity>> auditLogsRepositoryProvider(
    "auditLogsRepositoryProvider",
    repositoryOver<native::NativeEntityRepository<native::AuditLogEntity>>([](NativeWorkspace& s, Ref&) {
      return s.repository(native::auditLogEntityCodec, native::plainWrites());
    }));

// --- all-record streams ------------------------------------------------------------

StreamProvider<std::vector<native::CustomerEntity>> allCustomersProvider("allCustomersProvider",
                                                                         allRowsOf(customersRepositoryProvider));
StreamProvider<std::vector<native::SupplierEntity>> allSuppliersProvider("allSuppliersProvider",
                                                                         allRowsOf(suppliersRepositoryProvider));
StreamProvider<std::vector<native::ProductEntity>> storedProductsProvider("storedProductsProvider",
                                                                          allRowsOf(productsRepositoryProvider));
StreamProvider<std::vector<native::SalesOrderEntity>> allSalesOrdersProvider(
    "allSalesOrdersProvider", allRowsOf(salesOrdersRepositoryProvider));
StreamProvider<std::vector<native::SalesOrderLineEntity>> allSalesOrderLinesProvider(
    "allSalesOrderLinesProvider", allRowsOf(salesOrderLinesRepositoryProvider));
StreamProvider<std::vector<native::PurchaseOrderEntity>> allPurchaseOrdersProvider(
    "allPurchaseOrdersProvider", allRowsOf(purchaseOrdersRepositoryProvider));
StreamProvider<std::vector<native::PurchaseOrderLineEntity>> allPurchaseOrderLinesProvider(
    "allPurchaseOrderLinesProvider",
    [](Ref& ref, StreamSink<std::vector<native::PurchaseOrderLineEntity>> sink) -> QCoro::Task<void> {
      StorePtr store = co_await watchStore(ref);
      auto repository = store->repository(native::purchaseOrderLineEntityCodec, businessWrites(ref));
      co_await forwardWatch(ref, sink, repository.watchAll(), same<std::vector<native::PurchaseOrderLineEntity>>);
    });
StreamProvider<std::vector<native::SalesQuoteEntity>> allQuotesProvider("allQuotesProvider",
                                                                        allRowsOf(quotesRepositoryProvider));
StreamProvider<std::vector<native::InvoiceEntity>> allInvoicesProvider("allInvoicesProvider",
                                                                       allRowsOf(invoicesRepositoryProvider));
StreamProvider<std::vector<native::CustomerPaymentEntity>> allCustomerPaymentsProvider(
    "allCustomerPaymentsProvider", allRowsOf(customerPaymentsRepositoryProvider));
StreamProvider<std::vector<native::SupplierPaymentEntity>> allSupplierPaymentsProvider(
    "allSupplierPaymentsProvider", allRowsOf(supplierPaymentsRepositoryProvider));
StreamProvider<std::vector<native::StockMovementEntity>> allStockMovementsProvider(
    "allStockMovementsProvider", allRowsOf(stockMovementsRepositoryProvider));
StreamProvider<std::vector<native::TaxCodeEntity>> allTaxCodesProvider("allTaxCodesProvider",
                                                                       allRowsOf(taxCodesRepositoryProvider));
StreamProvider<std::vector<native::ProductCategoryEntity>> allCategoriesProvider(
    "allCategoriesProvider", allRowsOf(categoriesRepositoryProvider));
StreamProvider<std::vector<native::LocationEntity>> allLocationsProvider("allLocationsProvider",
                                                                         allRowsOf(locationsRepositoryProvider));
StreamProvider<std::vector<native::SublocationEntity>> allSublocationsProvider(
    "allSublocationsProvider", allRowsOf(sublocationsRepositoryProvider));
StreamProvider<std::vector<native::PosApprovalRequestEntity>> allPosApprovalRequestsProvider(
    "allPosApprovalRequestsProvider", allRowsOf(posApprovalRequestsRepositoryProvider));
StreamProvider<std::vector<native::AuditLogEntity>> allAuditLogsProvider("allAuditLogsProvider",
                                                                         allRowsOf(auditLogsRepositoryProvider));
StreamProvider<std::vector<native::DigitalReceiptDeliveryEntity>> allDigitalReceiptDeliveriesProvider(
    "allDigitalReceiptDeliveriesProvider", allRowsOf(digitalReceiptDeliveriesRepositoryProvider));

StreamProvider<std::vector<native::ProductEntity>> sellableProductsProvider(
    "sellableProductsProvider",
    [](Ref& ref, StreamSink<std::vector<native::ProductEntity>> sink) -> QCoro::Task<void> {
      auto repository = co_await ref.watchFuture(productsRepositoryProvider);
      co_await forwardWatch(ref, sink, repository.watchSellable(), [](std::vector<native::ProductEntity> rows) {
        std::erase_if(rows, [](const native::ProductEntity& p) { return !p.isActive || !p.sellAtPos; });
        return rows;
      });
    });

Provider<AsyncValue<std::vector<native::ProductEntity>>> allProductsProvider(
    "allProductsProvider", [](Ref& ref) -> AsyncValue<std::vector<native::ProductEntity>> {
      using Result = AsyncValue<std::vector<native::ProductEntity>>;
      const Result& products = ref.watch(storedProductsProvider);
      const auto& movements = ref.watch(allStockMovementsProvider);
      if (products.isLoading() || movements.isLoading()) return Result::loading();
      if (products.hasError()) return Result::error(products.error());
      std::vector<OnHandMovement> reduced;
      if (const auto* rows = movements.valueOrNull()) {
        reduced.reserve(rows->size());
        for (const auto& m : *rows) reduced.push_back(OnHandMovement{m.productId, m.locationId, m.qty});
      }
      std::map<std::string, double> onHand;
      try {
        onHand = computeOnHandByProduct(reduced);
      } catch (...) {
        return Result::error(std::current_exception());
      }
      std::vector<native::ProductEntity> out;
      out.reserve(products.valueOrNull()->size());
      for (const auto& product : *products.valueOrNull()) {
        auto found = onHand.find(product.id);
        const double quantity = found == onHand.end() ? 0.0 : found->second;
        if (product.onHand == quantity) {
          out.push_back(product);
        } else {
          native::ProductEntity::Changes changes;
          changes.onHand = quantity;
          out.push_back(product.copyWith(changes));
        }
      }
      return Result::data(std::move(out));
    });

// --- synchronisation -----------------------------------------------------------------

Provider<bool> cloudSyncSetUpProvider("cloudSyncSetUpProvider", [](Ref&) { return false; });

StreamProviderFamily<std::set<std::string>, std::string> pendingRecordIdsProvider(
    "pendingRecordIdsProvider",
    [](Ref& ref, StreamSink<std::set<std::string>> sink, std::string table) -> QCoro::Task<void> {
      const bool cloudSync = ref.watch(cloudSyncSetUpProvider);
      const auto* connection = ref.watch(lanConnectionProvider).valueOrNull();
      const bool lanConnected = connection != nullptr && connection->has_value();
      if (!cloudSync && !lanConnected) {
        sink.add({});
        co_return;
      }
      StorePtr store = co_await watchStore(ref);
      NativeWorkspace* workspace = store.get();
      auto ids = workspace->watchingEveryCommit<std::set<std::string>>(
          [workspace, table] { return workspace->pendingRecordIds(table); });
      // An equal set is not published again.
      auto last = std::make_shared<std::optional<std::set<std::string>>>();
      StreamSink<std::set<std::string>> distinct(
          [sink, last](AsyncValue<std::set<std::string>> next) {
            if (const auto* value = next.valueOrNull()) {
              if (*last == *value) return;
              *last = *value;
              sink.add(*value);
            } else if (next.hasError()) {
              sink.addError(next.error());
            }
          },
          [sink] { return sink.active(); });
      co_await forwardWatch(ref, distinct, std::move(ids), same<std::set<std::string>>);
    });

StreamProvider<std::int64_t> queuedChangeCountProvider(
    "queuedChangeCountProvider", [](Ref& ref, StreamSink<std::int64_t> sink) -> QCoro::Task<void> {
      if (ref.watch(demoSessionProvider).has_value()) {
        sink.add(0);
        co_return;
      }
      StorePtr store = co_await watchStore(ref);
      NativeWorkspace* workspace = store.get();
      co_await forwardWatch(ref, sink,
                            workspace->watchingEveryCommit<std::int64_t>(
                                [workspace] { return workspace->pendingMutationCount(); }),
                            same<std::int64_t>);
    });

}  // namespace tovra::app::shell
