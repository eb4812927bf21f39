#include "app/native/records/quantities.h"

#include <algorithm>
#include <cmath>

namespace tovra::app::native {

double baseQuantity(double quantity, std::optional<double> unitFactor) {
  const double factor = unitFactor && std::isfinite(*unitFactor) && *unitFactor > 0 ? *unitFactor : 1.0;
  return quantity * factor;
}

std::optional<std::string> presentText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<bridge::DomainPurchaseOrderLineProgress> purchaseLineProgress(const std::string& productId,
                                                                            double ordered, double received) {
  if (!(ordered > 0)) return std::nullopt;
  const double kept = received > 0 ? std::min(received, ordered) : 0.0;
  return bridge::DomainPurchaseOrderLineProgress{productId, ordered, kept};
}

namespace {
template <class Entry, class Key>
std::map<std::string, double> toMap(const std::vector<Entry>& entries, Key key) {
  std::map<std::string, double> out;
  for (const Entry& e : entries) out[e.*key] = e.quantity;
  return out;
}
}  // namespace

std::map<std::string, double> quantitiesByLine(const std::vector<bridge::DomainReturnLineEntry>& entries) {
  return toMap(entries, &bridge::DomainReturnLineEntry::lineId);
}

std::map<std::string, double> quantitiesByProduct(
    const std::vector<bridge::DomainReturnQuantityEntry>& entries) {
  return toMap(entries, &bridge::DomainReturnQuantityEntry::productId);
}

std::vector<std::optional<size_t>> pairAppliedTenders(const std::vector<double>& ownAmounts,
                                                      size_t appliedCount) {
  std::vector<std::optional<size_t>> pairs(appliedCount);
  size_t next = 0;
  for (size_t own = 0; own < ownAmounts.size() && next < appliedCount; ++own) {
    if (std::isfinite(ownAmounts[own]) && ownAmounts[own] > 0) pairs[next++] = own;
  }
  return pairs;
}

}  // namespace tovra::app::native
