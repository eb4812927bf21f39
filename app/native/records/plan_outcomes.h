// How the app reads the plans and outcomes that the domain calls return:
// which texts count as which outcome, and the values it takes from them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "bridge/generated/records.h"

namespace tovra::app::native {

// "alreadyExists" and "create"; any other outcome is a refusal.
enum class InvoicePlanKind { refused, alreadyExists, create };
InvoicePlanKind invoicePlanKind(const bridge::DomainInvoicePlan& plan);

// The invoice that a "create" plan describes; every field must be there.
struct InvoiceToCreate {
  std::string number;
  std::string customerId;
  std::string salesOrderId;
  std::string status;
  double total = 0;
  double paid = 0;
  double invoiced = 0;
};
// Fails with a text naming the first missing field, or when the plan is not a
// "create" plan: a plan that says create but lacks a value is a fault of the
// native side, never an invoice with made-up values.
std::expected<InvoiceToCreate, std::string> invoiceToCreate(const bridge::DomainInvoicePlan& plan);

// "refused" and "already_converted"; any other outcome converts.
enum class QuoteConversionKind { refused, alreadyConverted, convert };
QuoteConversionKind quoteConversionKind(const bridge::DomainQuoteConversionPlan& plan);

// Any outcome but "unknown_customer", "already_enrolled" and "card_taken".
bool loyaltyEnrollmentAccepted(const bridge::DomainLoyaltyEnrollmentPlan& plan);

// Only "refused" refuses a save.
bool userSaveRefused(const bridge::DomainUserSavePlan& plan);
// The version to store: the integer part of the plan's version; absent when
// the plan carries none or a value that is not a finite number.
std::optional<int64_t> userSaveVersion(const bridge::DomainUserSavePlan& plan);

// "refused" shows the message; "sublocation_accepted" makes a sub-location
// row; any other outcome makes a location row.
enum class LocationPlanKind { refused, sublocation, location };
LocationPlanKind locationPlanKind(const bridge::DomainLocationCreatePlan& plan);

// The refusal text of a sign-in during a lockout.
inline constexpr const char* kLocalLockoutMessage = "This local account is temporarily locked.";
// A refused attempt is a lockout when the message is the lockout text, or
// when the count of failed attempts rose (from previousFailedCount) above 4.
bool signInLockedOut(const bridge::DomainLocalSignInOutcome& outcome, int64_t previousFailedCount);
// A refused attempt that raised the count to exactly 4: one more wrong try
// locks the PIN.
bool signInLastTryWarning(const bridge::DomainLocalSignInOutcome& outcome, int64_t previousFailedCount);

// The mode a recipe travels with: the stored mode, or "produce" for a
// product that has recipe lines but no stored mode.
std::string recipeModeFor(bool hasLines, const std::optional<std::string>& storedMode);

}  // namespace tovra::app::native
