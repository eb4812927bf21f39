#include "app/features/search/global_search.h"

#include <QRegularExpression>
#include <algorithm>

#include "app/features/search/hit_texts.h"
#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::features {

namespace {

SearchHit makeHit(SearchRecordKind kind, const std::string& id, const QString& title, const QString& subtitle,
                  const QString& query, const std::vector<std::optional<QString>>& fields) {
  return {kind, qt(id), title, subtitle, searchScore(query, title, fields)};
}

}  // namespace

bool matchesAllTerms(const QStringList& terms, const std::vector<std::optional<QString>>& fields) {
  QStringList present;
  for (const std::optional<QString>& field : fields) {
    if (field) present << *field;
  }
  const QString haystack = present.join(QLatin1Char(' ')).toLower();
  return std::all_of(terms.begin(), terms.end(), [&](const QString& term) { return haystack.contains(term); });
}

int searchScore(const QString& query, const QString& title, const std::vector<std::optional<QString>>& fields) {
  const QString q = query.trimmed().toLower();
  const QString t = title.toLower();
  if (t == q) return 4;
  if (t.startsWith(q)) return 3;
  if (t.contains(q)) return 2;
  const QStringList terms = searchTerms(q);
  for (const std::optional<QString>& field : fields) {
    const QString f = field.value_or(QString()).toLower();
    if (std::all_of(terms.begin(), terms.end(), [&](const QString& term) { return f.startsWith(term); })) return 2;
  }
  return 1;
}

std::vector<SearchHit> rankHits(std::vector<SearchHit> hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.title.toLower() < b.title.toLower();
  });
  if (hits.size() > 6) hits.resize(6);
  return hits;
}

std::vector<SearchRecordKind> visibleSearchKinds(const shell::MenuGates& gates) {
  std::vector<SearchRecordKind> kinds;
  for (const SearchRecordKind kind : searchRecordKinds()) {
    if (gates.entryReachable(QString::fromLatin1(searchKindInfo(kind).pageId))) kinds.push_back(kind);
  }
  return kinds;
}

std::vector<SearchHit> productHits(const QString& query, const IdSet& ids,
                                   const std::vector<native::ProductEntity>& records) {
  std::vector<SearchHit> hits;
  for (const native::ProductEntity& p : records) {
    if (!ids.contains(p.id)) continue;
    QString subtitle = qt(p.sku);
    if (!p.category.empty()) subtitle += QStringLiteral(" · ") + qt(p.category);
    hits.push_back(makeHit(SearchRecordKind::product, p.id, qt(p.name), subtitle, query,
                           {qt(p.sku), qt(p.barcode), qt(p.brand)}));
  }
  return rankHits(std::move(hits));
}

std::vector<SearchHit> customerHits(const QString& query, const IdSet& ids,
                                    const std::vector<native::CustomerEntity>& records) {
  std::vector<SearchHit> hits;
  for (const native::CustomerEntity& c : records) {
    if (!ids.contains(c.id)) continue;
    hits.push_back(makeHit(SearchRecordKind::customer, c.id, qt(c.name), joinPresent({qt(c.phone), qt(c.email)}),
                           query, {qt(c.contactName), qt(c.phone), qt(c.email)}));
  }
  return rankHits(std::move(hits));
}

std::vector<SearchHit> supplierHits(const QString& query, const IdSet& ids,
                                    const std::vector<native::SupplierEntity>& records) {
  std::vector<SearchHit> hits;
  for (const native::SupplierEntity& s : records) {
    if (!ids.contains(s.id)) continue;
    hits.push_back(makeHit(SearchRecordKind::supplier, s.id, qt(s.name), joinPresent({qt(s.phone), qt(s.email)}),
                           query, {qt(s.contact), qt(s.phone), qt(s.email)}));
  }
  return rankHits(std::move(hits));
}

namespace {

template <class Row>
std::vector<SearchHit> documentHits(SearchRecordKind kind, const std::vector<Row>& rows, const QString& query,
                                    const QStringList& terms, const std::function<QString(const Row&)>& party,
                                    const std::function<std::vector<std::optional<QString>>(const Row&)>& fields) {
  std::vector<SearchHit> hits;
  for (const Row& row : rows) {
    if (row.deletedAt) continue;
    const std::vector<std::optional<QString>> searchFields = fields(row);
    if (!matchesAllTerms(terms, searchFields)) continue;
    const QString subtitle = joinPresent({party(row), joinPresent({qt(row.date), qt(row.status)})});
    hits.push_back(makeHit(kind, row.id, qt(row.number), subtitle, query, searchFields));
  }
  return rankHits(std::move(hits));
}

}  // namespace

std::vector<SearchHit> searchDocuments(const std::vector<native::InvoiceEntity>& invoices,
                                       const std::vector<native::PurchaseOrderEntity>& purchaseOrders,
                                       const QString& query, const std::vector<native::SalesQuoteEntity>& quotes,
                                       const std::vector<native::SalesOrderEntity>& salesOrders) {
  const QStringList terms = searchTerms(query);
  if (terms.isEmpty()) return {};
  std::vector<SearchHit> all;
  const auto append = [&all](std::vector<SearchHit> hits) {
    all.insert(all.end(), std::make_move_iterator(hits.begin()), std::make_move_iterator(hits.end()));
  };
  using SO = native::SalesOrderEntity;
  using IN = native::InvoiceEntity;
  using QU = native::SalesQuoteEntity;
  using PO = native::PurchaseOrderEntity;
  append(documentHits<SO>(
      SearchRecordKind::salesOrder, salesOrders, query, terms, [](const SO& r) { return qt(r.customer); },
      [](const SO& r) -> std::vector<std::optional<QString>> {
        return {qt(r.number), qt(r.customer), qt(r.customerReference), qt(r.remarks), qt(r.salesRep), qt(r.status)};
      }));
  append(documentHits<IN>(
      SearchRecordKind::invoice, invoices, query, terms, [](const IN& r) { return qt(r.customer); },
      [](const IN& r) -> std::vector<std::optional<QString>> {
        return {qt(r.number), qt(r.customer), qt(r.status)};
      }));
  append(documentHits<QU>(
      SearchRecordKind::quote, quotes, query, terms, [](const QU& r) { return qt(r.customer); },
      [](const QU& r) -> std::vector<std::optional<QString>> {
        return {qt(r.number), qt(r.customer), qt(r.remarks), qt(r.status)};
      }));
  append(documentHits<PO>(
      SearchRecordKind::purchaseOrder, purchaseOrders, query, terms, [](const PO& r) { return qt(r.supplier); },
      [](const PO& r) -> std::vector<std::optional<QString>> {
        return {qt(r.number), qt(r.supplier), qt(r.remarks), qt(r.status)};
      }));
  return all;
}

GlobalSearchSources GlobalSearchSources::forWorkspace(std::shared_ptr<native::NativeWorkspace> workspace,
                                                      std::function<shell::MenuGates()> gates) {
  GlobalSearchSources sources;
  sources.gates = std::move(gates);
  sources.searchIds = [workspace](std::string kind, std::string query) {
    return native::searchWorkspace(workspace->handle(), kind, query);
  };
  sources.products = [workspace] { return workspace->readAll(native::productEntityCodec); };
  sources.customers = [workspace] { return workspace->readAll(native::customerEntityCodec); };
  sources.suppliers = [workspace] { return workspace->readAll(native::supplierEntityCodec); };
  sources.salesOrders = [workspace] { return workspace->readAll(native::salesOrderEntityCodec); };
  sources.invoices = [workspace] { return workspace->readAll(native::invoiceEntityCodec); };
  sources.quotes = [workspace] { return workspace->readAll(native::salesQuoteEntityCodec); };
  sources.purchaseOrders = [workspace] { return workspace->readAll(native::purchaseOrderEntityCodec); };
  return sources;
}

QCoro::Task<std::vector<SearchHit>> runGlobalSearch(GlobalSearchSources sources, QString query) {
  if (searchTerms(query).isEmpty()) co_return std::vector<SearchHit>{};
  const std::vector<SearchRecordKind> visible = visibleSearchKinds(sources.gates());
  const auto isVisible = [&visible](SearchRecordKind kind) {
    return std::find(visible.begin(), visible.end(), kind) != visible.end();
  };
  const std::string typed = query.toStdString();
  std::vector<SearchHit> hits;
  const auto append = [&hits](std::vector<SearchHit> more) {
    hits.insert(hits.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  };

  // The indexed kinds: their rows are read only when the index found ids.
  if (isVisible(SearchRecordKind::product)) {
    const std::vector<std::string> found = co_await sources.searchIds("product", typed);
    if (!found.empty()) append(productHits(query, IdSet(found.begin(), found.end()), co_await sources.products()));
  }
  if (isVisible(SearchRecordKind::customer)) {
    const std::vector<std::string> found = co_await sources.searchIds("customer", typed);
    if (!found.empty()) append(customerHits(query, IdSet(found.begin(), found.end()), co_await sources.customers()));
  }
  if (isVisible(SearchRecordKind::supplier)) {
    const std::vector<std::string> found = co_await sources.searchIds("supplier", typed);
    if (!found.empty()) append(supplierHits(query, IdSet(found.begin(), found.end()), co_await sources.suppliers()));
  }

  std::vector<native::SalesOrderEntity> salesOrders;
  std::vector<native::InvoiceEntity> invoices;
  std::vector<native::SalesQuoteEntity> quotes;
  std::vector<native::PurchaseOrderEntity> purchaseOrders;
  if (isVisible(SearchRecordKind::salesOrder)) salesOrders = co_await sources.salesOrders();
  if (isVisible(SearchRecordKind::invoice)) invoices = co_await sources.invoices();
  if (isVisible(SearchRecordKind::quote)) quotes = co_await sources.quotes();
  if (isVisible(SearchRecordKind::purchaseOrder)) purchaseOrders = co_await sources.purchaseOrders();
  append(searchDocuments(invoices, purchaseOrders, query, quotes, salesOrders));
  co_return hits;
}

GlobalSearch globalSearch(GlobalSearchSources sources) {
  return [sources = std::move(sources)](QString query) { return runGlobalSearch(sources, std::move(query)); };
}

}  // namespace tovra::app::features
