#pragma once
// The palette's views of record hits for one opening: the row view of each
// hit (monogram, detail line, amount, state tag), the record actions offered
// for the best-ranked customer, and the detail pane of customers and sales
// orders. The record maps are read once, at first use, and kept for the
// opening, so building rows while typing costs only look-ups.

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/native/entities/entities.g.h"
#include "app/shell/palette_views.h"
#include "app/ui/l10n/localizations.h"

namespace tovra::app::features {

using shell::OrderPaymentState;
using shell::PaletteAction;
using shell::PaletteHitView;
using shell::PaletteLook;
using shell::SearchHit;

// The monogram of a text: initials of the first two words, or the first two
// letters of a single word, upper-cased; "?" for an empty text.
QString monogramOf(const QString& text);

// The payment state of a sales order at `now`.
OrderPaymentState orderPaymentState(const native::SalesOrderEntity& order, const QDateTime& now);
// The payment state of an invoice (never overdue).
OrderPaymentState invoicePaymentState(const native::InvoiceEntity& invoice);
// The customer's unpaid orders, oldest date first.
std::vector<native::SalesOrderEntity> unpaidOrders(const std::string& customerId,
                                                   const std::vector<native::SalesOrderEntity>& orders);

// What one opening reads and calls.
struct PaletteViewSources {
  std::function<std::vector<native::CustomerEntity>()> customers;
  std::function<std::vector<native::ProductEntity>()> products;
  std::function<std::vector<native::SalesOrderEntity>()> salesOrders;
  std::function<std::vector<native::InvoiceEntity>()> invoices;
  std::function<std::optional<std::map<std::string, double>>()> balances;
  std::function<QString()> currency;
  // Money in the workspace currency.
  std::function<QString(double amount, const QString& currency)> money;
  // PageAccess.allows for a page id ("pos", "customer-payment"); denies when
  // absent.
  std::function<bool(const QString& pageId)> allows;
  std::function<void(const native::CustomerEntity&)> startCustomerSale;
  std::function<void(const std::string& customerId)> openRecordPayment;
  std::function<void(const std::string& customerId)> openCustomerStatement;
  // The default terms days of the till credit settings.
  std::function<std::optional<long long>()> defaultTermsDays;
  std::function<QDateTime()> now;
};

class PaletteViews {
 public:
  PaletteViews(PaletteViewSources sources, std::shared_ptr<const ui::TovraLocalizations> l10n);

  PaletteHitView describe(const SearchHit& hit);
  std::vector<PaletteAction> actions(const std::vector<SearchHit>& hits);
  std::optional<PaletteLook> look(const SearchHit& hit);

  double balance(const std::string& customerId);
  QString money(double amount);

  // The three functions for the palette dialog (sharing this object).
  static shell::PaletteRecordViews bind(std::shared_ptr<PaletteViews> views);

 private:
  const std::map<std::string, native::CustomerEntity>& customers();
  const std::map<std::string, native::ProductEntity>& products();
  const std::map<std::string, native::SalesOrderEntity>& orders();
  const std::vector<native::SalesOrderEntity>& orderList();
  const std::map<std::string, native::InvoiceEntity>& invoices();
  bool allows(const QString& pageId) const { return sources_.allows && sources_.allows(pageId); }
  QString tableDate(const QDate& date, bool weekday, bool year) const;

  PaletteViewSources sources_;
  std::shared_ptr<const ui::TovraLocalizations> l10n_;  // never null: English when none was given
  std::optional<std::map<std::string, native::CustomerEntity>> customers_;
  std::optional<std::map<std::string, native::ProductEntity>> products_;
  std::optional<std::map<std::string, native::SalesOrderEntity>> orders_;
  std::optional<std::vector<native::SalesOrderEntity>> orderList_;
  std::optional<std::map<std::string, native::InvoiceEntity>> invoices_;
  std::optional<std::optional<std::map<std::string, double>>> balances_;
  std::optional<QString> currency_;
};

}  // namespace tovra::app::features
