#include "app/domain/customer_credit.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "app/domain/json_read.h"

namespace tovra::app::domain {
namespace {

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

bool isCustomerCredit(std::string_view method) { return method == "customer_credit"; }

double cents(double amount) {
  if (!std::isfinite(amount)) return 0;
  return std::round(amount * 100) / 100 + 0.0;
}

std::vector<std::pair<std::string, double>> creditRowApplied(const std::optional<std::string>& allocation) {
  std::vector<std::pair<std::string, double>> out;
  if (!allocation) return out;
  // The allocation text is stored data: parsed with a nesting limit.
  const nlohmann::json value = json_read::parseStored(*allocation, 16);
  if (!value.is_array()) return out;
  for (const auto& element : value) {
    if (!element.is_object()) continue;
    auto id = element.find("documentId");
    auto applied = element.find("applied");
    if (id == element.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) continue;
    if (applied == element.end() || !applied->is_number()) continue;
    const double amount = applied->get<double>();
    if (!std::isfinite(amount) || amount <= 0) continue;
    out.emplace_back(id->get<std::string>(), amount);
  }
  return out;
}

std::vector<std::pair<std::string, double>> creditAppliedByOrder(const std::vector<CreditRow>& rows) {
  std::vector<std::pair<std::string, double>> sums;
  std::unordered_map<std::string, size_t> position;
  for (const auto& row : rows) {
    if (!isCustomerCredit(row.method) || present(row.deletedAt) || present(row.voidedAt) ||
        row.lifecycleStatus == "voided" || row.lifecycleStatus == "void_adjustment") {
      continue;
    }
    for (const auto& [documentId, applied] : creditRowApplied(row.allocation)) {
      auto [it, added] = position.try_emplace(documentId, sums.size());
      if (added) {
        sums.emplace_back(documentId, 0.0);
      }
      sums[it->second].second += applied;
    }
  }
  return sums;
}

double creditAppliedTo(std::string_view orderId, const std::vector<CreditRow>& rows) {
  for (const auto& [documentId, sum] : creditAppliedByOrder(rows)) {
    if (documentId == orderId) return cents(sum);
  }
  return 0;
}

double orderCreditDraw(double applied, bool deleted, std::string_view status, double paid) {
  if (deleted || status == "draft" || status == "cancelled" || status == "void") return 0;
  const auto positive = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  return std::min(positive(applied), positive(paid));
}

}  // namespace tovra::app::domain
