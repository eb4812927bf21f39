#pragma once
// The named views of the sales order list applied to rows the app already
// holds: "unfulfilled", "unpaid", "uninvoiced", "recent" and "backorders";
// any other name keeps every row.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovra::app::domain {

struct SalesOrderViewRow {
  std::string status;
  double paid = 0;
  double total = 0;
  double invoiced = 0;
  std::string documentNumber;
  std::optional<std::string> terms;
  std::string fulfillmentState;  // "backordered", "ready", "none", ...
};

// Whether the row can still be invoiced: not cancelled, not a till receipt,
// a positive total not yet fully invoiced.
bool canInvoiceSalesOrderRow(const SalesOrderViewRow& row);

// Whether a sales order is a till receipt (native rule, remembered per
// number and terms).
bool isPosReceipt(const std::string& number, const std::optional<std::string>& terms);

// The rows the view keeps, in their given order. `viewRow` may be called
// more than once for a row and must give the same view row each time.
template <class Row, class ViewRowOf>
std::vector<Row> applySalesOrderListView(const std::vector<Row>& rows, std::string_view view,
                                         ViewRowOf viewRow) {
  if (view == "recent") {
    return std::vector<Row>(rows.begin(),
                            rows.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(rows.size(), 5)));
  }
  std::function<bool(const SalesOrderViewRow&)> keep;
  if (view == "unfulfilled") {
    keep = [](const SalesOrderViewRow& r) { return r.status == "open"; };
  } else if (view == "unpaid") {
    keep = [](const SalesOrderViewRow& r) {
      return r.paid < r.total && r.status != "draft" && r.status != "cancelled" && r.status != "void";
    };
  } else if (view == "uninvoiced") {
    keep = [](const SalesOrderViewRow& r) {
      return r.status == "open" && r.invoiced == 0 && canInvoiceSalesOrderRow(r);
    };
  } else if (view == "backorders") {
    keep = [](const SalesOrderViewRow& r) {
      return r.fulfillmentState == "backordered" || r.fulfillmentState == "ready";
    };
  } else {
    return rows;
  }
  std::vector<Row> kept;
  for (const Row& row : rows) {
    if (keep(viewRow(row))) kept.push_back(row);
  }
  return kept;
}

// The view named by the route's view query (none is sent as JSON null).
// Callers compare the answer with the view names; any other text is no view.
std::string salesOrderListViewFromQuery(const std::optional<std::string>& query);

}  // namespace tovra::app::domain
