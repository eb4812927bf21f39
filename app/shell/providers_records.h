#pragma once
// The providers every feature reads over the open store: the workspace
// settings, one repository provider per business table, the all-record
// streams that the screens list, the merged product list with on-hand
// quantities, the till's sellable products, the ids of records that still
// wait to be synchronised and the count of queued changes.
//
// Every repository provider waits for storeProvider (and is rebuilt with it)
// and makes a new repository over that store; the pos* providers are
// separate instances for the till. Every all-record provider follows its
// repository's watchAll: loading until the first list, then the rows in the
// repository's order after every change of the table. A failure of the store
// (or of its opening) is the failure of every provider here.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/native/entities/entities.g.h"
#include "app/native/native_repository.h"
#include "app/native/write_wiring.h"
#include "app/shell/providers_core.h"
#include "app/shell/providers_workspace.h"

namespace tovra::app::shell {

using SalesOrdersRepository = native::NativeDocumentRepository<native::SalesOrderEntity, native::SalesOrderLineEntity>;
using PurchaseOrdersRepository =
    native::NativeDocumentRepository<native::PurchaseOrderEntity, native::PurchaseOrderLineEntity>;
using QuotesRepository = native::NativeDocumentRepository<native::SalesQuoteEntity, native::SalesQuoteLineEntity>;

// --- settings ------------------------------------------------------------------

extern FutureProvider<native::NativeEntityRepository<native::SettingsEntity>> settingsRepositoryProvider;
// The first row of company_settings, or none; again after every change of
// the table. Each emission also runs settingsEmissionHook().
extern StreamProvider<std::optional<native::SettingsEntity>> settingsProvider;
// Runs on every emission of settingsProvider with the emitted settings.
// The domain layer installs the shop currency and region update here at
// start-up (installSettingsSideEffects in app/domain/settings_providers.h);
// the default does nothing.
std::function<void(const std::optional<native::SettingsEntity>&)>& settingsEmissionHook();

// True while the workspace identity is being switched.
class WorkspaceIdentityTransition : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void set(bool switching) { setState(switching); }
};
extern NotifierProvider<WorkspaceIdentityTransition, bool> workspaceIdentityTransitionProvider;

// A new business-data write wiring for one repository.
std::shared_ptr<const native::WriteWiring> businessWrites(Ref& ref);

// --- repositories ----------------------------------------------------------------

extern FutureProvider<native::NativeCustomersRepository> customersRepositoryProvider;
extern FutureProvider<native::NativeSuppliersRepository> suppliersRepositoryProvider;
extern FutureProvider<native::NativeProductsRepository> productsRepositoryProvider;
extern FutureProvider<native::NativeProductsRepository> posProductsRepositoryProvider;
extern FutureProvider<SalesOrdersRepository> salesOrdersRepositoryProvider;
extern FutureProvider<SalesOrdersRepository> posSalesOrdersRepositoryProvider;
extern FutureProvider<PurchaseOrdersRepository> purchaseOrdersRepositoryProvider;
extern FutureProvider<QuotesRepository> quotesRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::SalesOrderLineEntity>> salesOrderLinesRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::StockMovementEntity>> stockMovementsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::StockMovementEntity>> posStockMovementsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::CustomerPaymentEntity>> customerPaymentsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::CustomerPaymentEntity>>
    posCustomerPaymentsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::SupplierPaymentEntity>> supplierPaymentsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::InvoiceEntity>> invoicesRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::TaxCodeEntity>> taxCodesRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::ProductCategoryEntity>> categoriesRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::LocationEntity>> locationsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::SublocationEntity>> sublocationsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::PosApprovalRequestEntity>>
    posApprovalRequestsRepositoryProvider;
extern FutureProvider<native::NativeEntityRepository<native::DigitalReceiptDeliveryEntity>>
    digitalReceiptDeliveriesRepositoryProvider;
// Audit-log writes use the plain wiring: they skip the business-data checks.
extern FutureProvider<native::NativeEntityRepository<native::AuditLogEntity>> auditLogsRepositoryProvider;

// --- all-record streams ------------------------------------------------------------

extern StreamProvider<std::vector<native::CustomerEntity>> allCustomersProvider;
extern StreamProvider<std::vector<native::SupplierEntity>> allSuppliersProvider;
extern StreamProvider<std::vector<native::ProductEntity>> storedProductsProvider;
extern StreamProvider<std::vector<native::SalesOrderEntity>> allSalesOrdersProvider;
extern StreamProvider<std::vector<native::SalesOrderLineEntity>> allSalesOrderLinesProvider;
extern StreamProvider<std::vector<native::PurchaseOrderEntity>> allPurchaseOrdersProvider;
extern StreamProvider<std::vector<native::PurchaseOrderLineEntity>> allPurchaseOrderLinesProvider;
extern StreamProvider<std::vector<native::SalesQuoteEntity>> allQuotesProvider;
extern StreamProvider<std::vector<native::InvoiceEntity>> allInvoicesProvider;
extern StreamProvider<std::vector<native::CustomerPaymentEntity>> allCustomerPaymentsProvider;
extern StreamProvider<std::vector<native::SupplierPaymentEntity>> allSupplierPaymentsProvider;
extern StreamProvider<std::vector<native::StockMovementEntity>> allStockMovementsProvider;
extern StreamProvider<std::vector<native::TaxCodeEntity>> allTaxCodesProvider;
extern StreamProvider<std::vector<native::ProductCategoryEntity>> allCategoriesProvider;
extern StreamProvider<std::vector<native::LocationEntity>> allLocationsProvider;
extern StreamProvider<std::vector<native::SublocationEntity>> allSublocationsProvider;
extern StreamProvider<std::vector<native::PosApprovalRequestEntity>> allPosApprovalRequestsProvider;
extern StreamProvider<std::vector<native::AuditLogEntity>> allAuditLogsProvider;
extern StreamProvider<std::vector<native::DigitalReceiptDeliveryEntity>> allDigitalReceiptDeliveriesProvider;

// The till's sellable products: the native list, re-read after each change
// of products, keeping only products that are active and sold at the till.
extern StreamProvider<std::vector<native::ProductEntity>> sellableProductsProvider;

// The stored products with onHand recomputed from the stock movements:
// loading while either source loads (also while it reloads); the stored
// products' error stays that error. A product whose onHand already matches
// is passed on unchanged, one without movements gets 0; stored order. When
// nothing differs from the previous value, dependents are not notified.
extern Provider<AsyncValue<std::vector<native::ProductEntity>>> allProductsProvider;

// --- synchronisation -----------------------------------------------------------------

// Whether cloud sync is set up for the open workspace. False here: the cloud
// feature binds it at start-up (cloudSyncSetUpBinding in
// app/features/cloud/sync_providers.h), from the settings' sync set-up.
extern Provider<bool> cloudSyncSetUpProvider;

// The ids of the table's rows that still have queued changes: the empty set
// (without opening the store) when neither cloud sync nor a LAN connection is
// set up; otherwise loaded at once and after every commit of the store, an
// equal set never published twice in a row.
extern StreamProviderFamily<std::set<std::string>, std::string> pendingRecordIdsProvider;
// The number of queued changes of the open store, after every commit; 0 in a
// demo session, without opening the store.
extern StreamProvider<std::int64_t> queuedChangeCountProvider;

// --- helpers -------------------------------------------------------------------------

// Follows a watch until the build is disposed: every item goes through `map`
// into the sink, a failed read is published as an error and the watch goes
// on. Cancels the watch when the build is disposed or replaced.
template <class U, class T, class F>
QCoro::Task<void> forwardWatch(Ref& ref, StreamSink<T> sink, native::WatchStream<U> source, F map) {
  if (!sink.active()) co_return;
  auto stream = std::make_shared<native::WatchStream<U>>(std::move(source));
  std::weak_ptr<native::WatchStream<U>> weak = stream;
  ref.onDispose([weak] {
    if (auto s = weak.lock()) s->cancel();
  });
  for (;;) {
    std::optional<U> item;
    std::exception_ptr failure;
    try {
      item = co_await stream->next();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!sink.active()) co_return;
    if (failure) {
      sink.addError(failure);
      continue;
    }
    if (!item) co_return;
    sink.add(map(std::move(*item)));
  }
}

}  // namespace tovra::app::shell
