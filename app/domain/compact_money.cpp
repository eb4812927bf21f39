#include "app/domain/compact_money.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::string compactMoney(double amount, const std::optional<std::string>& currency) {
  return domainCalls().domainCompactMoney(amount, currency);
}

}  // namespace tovra::app::domain
