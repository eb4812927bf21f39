// Quantities and small values the app puts into domain records, and the
// result lists it turns back into its own shapes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/generated/records.h"

namespace tovra::app::native {

// A line quantity in the product's base unit: the quantity times the line's
// unit factor; a factor that is absent, not a number or not above 0 counts
// as 1.
double baseQuantity(double quantity, std::optional<double> unitFactor);

// An id that may be missing: absent when empty.
std::optional<std::string> presentText(std::string_view text);

// The progress of one purchase line, or nothing for a line that ordered 0 or
// less (or not a number): received is kept between 0 and the ordered
// quantity.
std::optional<bridge::DomainPurchaseOrderLineProgress> purchaseLineProgress(const std::string& productId,
                                                                            double ordered, double received);

// A result list as a map from its key to its quantity; a key that repeats
// keeps its later quantity, as the bridge's maps do.
std::map<std::string, double> quantitiesByLine(const std::vector<bridge::DomainReturnLineEntry>& entries);
std::map<std::string, double> quantitiesByProduct(
    const std::vector<bridge::DomainReturnQuantityEntry>& entries);

// Which of the till's own tenders each applied tender of an accepted plan
// stands for: the applied tenders pair by position with the till's tenders
// whose amount was a finite number above 0, in the till's order. Element i
// is the index in ownAmounts of applied tender i; applied tenders beyond the
// till's paying tenders get no partner.
std::vector<std::optional<size_t>> pairAppliedTenders(const std::vector<double>& ownAmounts,
                                                      size_t appliedCount);

}  // namespace tovra::app::native
