#pragma once
// A payment spread over a party's open documents by the native allocation
// rule.

#include <optional>
#include <string>
#include <vector>

namespace tovra::app::domain {

struct PayableDocument {
  std::string id;
  std::string partyId;  // customer or supplier
  std::string status;
  double total = 0;
  double paid = 0;
};

struct PaymentAllocation {
  std::string documentId;
  double applied = 0;    // taken by this document
  double paidAfter = 0;  // the document's paid amount after this payment
  bool operator==(const PaymentAllocation&) const = default;
};

struct AllocationResult {
  std::vector<PaymentAllocation> allocations;
  double unallocated = 0;  // the part of the payment no document took
};

// Throws std::invalid_argument, before any call, when an amount is not
// finite (JSON has no text for it); the native refusal comes as
// native::BridgeException.
AllocationResult allocatePayment(double amount, const std::optional<std::string>& documentId,
                                 const std::vector<PayableDocument>& documents, const std::string& partyId);

}  // namespace tovra::app::domain
