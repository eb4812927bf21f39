#include "app/shell/stock_on_hand.h"

#include "app/native/records/js_value.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::shell {

std::map<std::string, double> computeOnHandByProduct(const std::vector<OnHandMovement>& movements) {
  std::map<std::string, double> out;
  if (movements.empty()) return out;
  std::vector<bridge::DomainOnHandMovement> records;
  records.reserve(movements.size());
  for (const auto& m : movements)
    records.push_back(bridge::DomainOnHandMovement{m.productId, m.locationId, native::jsonNumberText(m.quantity),
                                                   std::nullopt});
  for (auto& total : native::domainComputeOnHandByProduct(records)) out[total.key] = total.onHand;
  return out;
}

}  // namespace tovra::app::shell
