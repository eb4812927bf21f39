#pragma once
// The payment methods a payment form offers, in the native order.

#include <map>
#include <string>
#include <vector>

namespace tovra::app::domain {

struct PaymentMethodOption {
  std::string id;
  std::string label;
  bool operator==(const PaymentMethodOption&) const = default;
};

std::vector<PaymentMethodOption> paymentMethodOptions(const std::vector<std::string>& enabled,
                                                      const std::map<std::string, std::string>& labels);

}  // namespace tovra::app::domain
