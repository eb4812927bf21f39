#include "app/domain/payment_allocation.h"

#include <cmath>
#include <stdexcept>

#include "app/domain/domain_calls.h"
#include "app/native/records/js_value.h"

namespace tovra::app::domain {
namespace {

std::string amountText(double value, const char* what) {
  if (!std::isfinite(value))
    throw std::invalid_argument(std::string("Payment allocation: the ") + what + " is not a finite amount.");
  return native::jsonNumberText(value);
}

}  // namespace

AllocationResult allocatePayment(double amount, const std::optional<std::string>& documentId,
                                 const std::vector<PayableDocument>& documents, const std::string& partyId) {
  std::vector<::tovra::bridge::DomainPayableDocument> payable;
  payable.reserve(documents.size());
  for (const auto& d : documents) {
    payable.push_back({d.id, d.partyId, d.status, amountText(d.total, "document total"),
                       amountText(d.paid, "paid amount")});
  }
  const std::string amountJson = amountText(amount, "payment amount");
  const auto answer = domainCalls().domainAllocatePayment(payable, partyId, documentId, amountJson);
  AllocationResult result;
  result.allocations.reserve(answer.allocations.size());
  for (const auto& a : answer.allocations)
    result.allocations.push_back({a.documentId, a.applied, a.paidAfter});
  result.unallocated = answer.unallocated;
  return result;
}

}  // namespace tovra::app::domain
