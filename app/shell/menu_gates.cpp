#include "app/shell/menu_gates.h"

#include <QSet>

namespace tovra::app::shell {
namespace {

const QSet<QString>& restaurantPages() {
  static const QSet<QString> pages = {"restaurant-tables", "restaurant-kitchen", "restaurant-prep",
                                      "restaurant-reservations"};
  return pages;
}

// Pages that only the main device (the hub) serves.
const QSet<QString>& hubOnlyPages() {
  static const QSet<QString> pages = {"new-purchase-order", "receive-stock", "supplier-payment", "purchase-returns",
                                      "audit-log",          "backup",        "export-data",      "import-data",
                                      "settings",           "sync-status",   "users"};
  return pages;
}

const QSet<QString>& advancedPages() {
  static const QSet<QString> pages = {
      "assembly-build",    "assembly-history",   "assembly-list",      "audit-log",         "customer-statement",
      "financial-reports", "location-list",      "new-location",       "new-sublocation",   "new-purchase-order",
      "online-orders",     "payables-aging",     "purchase-returns",   "purchasing-reports", "receivables-aging",
      "receive-stock",     "reorder-stock",      "sales-quote",        "sales-quote-list",  "sales-shipments",
      "stock-transfer",    "sublocation-list",   "supplier-payment",   "supplier-payments", "supplier-statement",
      "sync-status"};
  return pages;
}

const QSet<QString>& wholesaleKeeps() {
  static const QSet<QString> pages = {"customer-statement", "new-purchase-order", "payables-aging",
                                      "purchase-returns",   "purchasing-reports", "receivables-aging",
                                      "receive-stock",      "reorder-stock",      "sales-quote",
                                      "sales-quote-list",   "supplier-payment",   "supplier-payments",
                                      "supplier-statement"};
  return pages;
}

}  // namespace

QString MenuGates::entryLabel(const QString& pageId, const QString& label) const {
  if (seat == MenuSeat::peer && pageId == QLatin1String("lan-hosting")) return QStringLiteral("This hub");
  return label;
}

bool MenuGates::entryReachable(const std::optional<QString>& pageId) const {
  if (!pageId || pageId->isEmpty()) return false;
  const QString& id = *pageId;
  if (!restaurantEnabled && restaurantPages().contains(id)) return false;
  if (seat == MenuSeat::peer && hubOnlyPages().contains(id)) return false;
  if (id == QLatin1String("support") || id == QLatin1String("help")) return true;
  // Denied by default: no role, no catalogue or a role the catalogue does
  // not grant the page.
  if (!role || role->isEmpty() || !roleCatalog) return false;
  return roleCatalog(*role, id);
}

bool hiddenInSimpleMode(const QString& pageId, const QString& businessType) {
  if (!advancedPages().contains(pageId)) return false;
  return !(businessType == QLatin1String("wholesale") && wholesaleKeeps().contains(pageId));
}

bool MenuGates::entryVisible(const QString& pageId) const {
  if (!entryReachable(pageId)) return false;
  return !(simpleMode && hiddenInSimpleMode(pageId, businessType));
}

bool MenuGates::moduleVisible(const QString& moduleId, const QStringList& pageIds) const {
  if (moduleId == QLatin1String("restaurant") && !restaurantEnabled) return false;
  for (const QString& id : pageIds) {
    if (entryReachable(id)) return true;
  }
  return false;
}

}  // namespace tovra::app::shell
