#include "app/domain/payment_methods.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::vector<PaymentMethodOption> paymentMethodOptions(const std::vector<std::string>& enabled,
                                                      const std::map<std::string, std::string>& labels) {
  const auto answer = domainCalls().domainPaymentMethodOptions(
      enabled, std::unordered_map<std::string, std::string>(labels.begin(), labels.end()));
  std::vector<PaymentMethodOption> out;
  out.reserve(answer.size());
  for (const auto& o : answer) out.push_back({o.value, o.label});
  return out;
}

}  // namespace tovra::app::domain
