#include "app/domain/sales_order_views.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

bool isPosReceipt(const std::string& number, const std::optional<std::string>& terms) {
  // Bounded like the online-retail memo: emptied whole past 50,000 entries.
  static std::map<std::pair<std::string, std::string>, bool> memo;
  if (memo.size() > 50000) memo.clear();
  auto key = std::make_pair(number, terms.value_or(""));
  if (auto it = memo.find(key); it != memo.end()) return it->second;
  const bool answer = domainCalls().domainIsPosReceipt(number, key.second);
  memo.emplace(std::move(key), answer);
  return answer;
}

bool canInvoiceSalesOrderRow(const SalesOrderViewRow& row) {
  if (row.status == "cancelled") return false;
  if (isPosReceipt(row.documentNumber, row.terms)) return false;
  return row.total > 0 && row.invoiced < row.total;
}

std::string salesOrderListViewFromQuery(const std::optional<std::string>& query) {
  const std::string json = query ? nlohmann::json(*query).dump() : std::string("null");
  return domainCalls().domainSalesOrderListViewFromQuery(json);
}

}  // namespace tovra::app::domain
