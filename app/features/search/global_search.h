#pragma once
// Global search: finds business records for the command palette. Products,
// customers and suppliers come from the workspace's native search index;
// sales orders, invoices, quotes and purchase orders are scanned in the app.
// Only the kinds whose list page the user may open are searched (access is
// denied by default, through the menu gates). Every kind keeps its best six
// hits.
//
// The query reaches the native index as a bound value; the index quotes every
// word itself, so quotes, '-', ':' and '*' typed by a user match literally.

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/native/entities/entities.g.h"
#include "app/shell/menu_gates.h"
#include "app/shell/palette_search_hit.h"

namespace tovra::app::native {
class NativeWorkspace;
}

namespace tovra::app::features {

using shell::SearchHit;
using shell::SearchKindInfo;
using shell::SearchRecordKind;
using shell::searchKindInfo;
using shell::searchRecordKinds;
using shell::searchTerms;

// Every term occurs in the present fields joined with blanks, lower-cased.
bool matchesAllTerms(const QStringList& terms, const std::vector<std::optional<QString>>& fields);
// 4 exact title, 3 title prefix, 2 title contains or every term starts one
// field, else 1.
int searchScore(const QString& query, const QString& title, const std::vector<std::optional<QString>>& fields);
// The first six hits: best score first, then title without regard to case.
std::vector<SearchHit> rankHits(std::vector<SearchHit> hits);
// The kinds, in declaration order, whose list page is reachable.
std::vector<SearchRecordKind> visibleSearchKinds(const shell::MenuGates& gates);

using IdSet = std::set<std::string>;
std::vector<SearchHit> productHits(const QString& query, const IdSet& ids,
                                   const std::vector<native::ProductEntity>& records);
std::vector<SearchHit> customerHits(const QString& query, const IdSet& ids,
                                    const std::vector<native::CustomerEntity>& records);
std::vector<SearchHit> supplierHits(const QString& query, const IdSet& ids,
                                    const std::vector<native::SupplierEntity>& records);
// Hits of the four document kinds: sales orders, invoices, quotes, purchase
// orders, each ranked on its own; deleted rows never match.
std::vector<SearchHit> searchDocuments(const std::vector<native::InvoiceEntity>& invoices,
                                       const std::vector<native::PurchaseOrderEntity>& purchaseOrders,
                                       const QString& query, const std::vector<native::SalesQuoteEntity>& quotes,
                                       const std::vector<native::SalesOrderEntity>& salesOrders);

// What the search function reads; every member is called only when its kind
// is visible (and, for the indexed kinds, after the index found ids).
struct GlobalSearchSources {
  std::function<shell::MenuGates()> gates;
  // The ids that the native index finds for a kind ("product", "customer",
  // "supplier") and the query as typed.
  std::function<QCoro::Task<std::vector<std::string>>(std::string kind, std::string query)> searchIds;
  std::function<QCoro::Task<std::vector<native::ProductEntity>>()> products;
  std::function<QCoro::Task<std::vector<native::CustomerEntity>>()> customers;
  std::function<QCoro::Task<std::vector<native::SupplierEntity>>()> suppliers;
  std::function<QCoro::Task<std::vector<native::SalesOrderEntity>>()> salesOrders;
  std::function<QCoro::Task<std::vector<native::InvoiceEntity>>()> invoices;
  std::function<QCoro::Task<std::vector<native::SalesQuoteEntity>>()> quotes;
  std::function<QCoro::Task<std::vector<native::PurchaseOrderEntity>>()> purchaseOrders;

  // Sources over an open workspace; `gates` is read on every call.
  static GlobalSearchSources forWorkspace(std::shared_ptr<native::NativeWorkspace> workspace,
                                          std::function<shell::MenuGates()> gates);
};

using GlobalSearch = std::function<QCoro::Task<std::vector<SearchHit>>(QString query)>;

// The search function: products, customers, suppliers, then the documents.
QCoro::Task<std::vector<SearchHit>> runGlobalSearch(GlobalSearchSources sources, QString query);
GlobalSearch globalSearch(GlobalSearchSources sources);

}  // namespace tovra::app::features
