#pragma once
// On-hand quantities per product from stock movements, by the native
// domain rules.
#include <map>
#include <string>
#include <vector>

namespace tovra::app::shell {

// One movement reduced for on-hand sums.
struct OnHandMovement {
  std::string productId;
  std::string locationId;
  double quantity = 0;  // signed
};

// The on-hand quantity per product id; products without movements are
// absent. A quantity that is not a finite number counts as 0. Failures of
// the native call reach the caller.
std::map<std::string, double> computeOnHandByProduct(const std::vector<OnHandMovement>& movements);

}  // namespace tovra::app::shell
