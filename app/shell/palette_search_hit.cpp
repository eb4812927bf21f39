#include "app/shell/palette_search_hit.h"

#include <QRegularExpression>

namespace tovra::app::shell {

const std::vector<SearchRecordKind>& searchRecordKinds() {
  static const std::vector<SearchRecordKind> kinds{
      SearchRecordKind::product, SearchRecordKind::customer, SearchRecordKind::supplier,
      SearchRecordKind::salesOrder, SearchRecordKind::invoice, SearchRecordKind::quote,
      SearchRecordKind::purchaseOrder};
  return kinds;
}

const SearchKindInfo& searchKindInfo(SearchRecordKind kind) {
  static const SearchKindInfo infos[] = {
      {"product", "Products", "product-list", "/app/inventory/products", "product"},
      {"customer", "Customers", "customer-list", "/app/sales/customers", "customer"},
      {"supplier", "Suppliers", "supplier-list", "/app/purchasing/suppliers", "supplier"},
      {"salesOrder", "Sales orders", "sales-order-list-all", "/app/sales/orders", "order"},
      {"invoice", "Invoices", "invoice-list", "/app/sales/invoices", "invoice"},
      {"quote", "Quotes", "sales-quote-list", "/app/sales/quotes", "quote"},
      {"purchaseOrder", "Purchase orders", "purchase-order-list", "/app/purchasing/orders", "purchase"},
  };
  return infos[static_cast<int>(kind)];
}

QString SearchHit::path() const { return QString::fromLatin1(searchKindInfo(kind).pathPrefix) + '/' + id; }

QString SearchHit::tabId() const {
  return QStringLiteral("edit-") + QString::fromLatin1(searchKindInfo(kind).tabPart) + '-' + id;
}

QStringList searchTerms(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  return text.toLower().split(space, Qt::SkipEmptyParts);
}

}  // namespace tovra::app::shell
