#include "app/native/records/plan_outcomes.h"

#include <cmath>

namespace tovra::app::native {

InvoicePlanKind invoicePlanKind(const bridge::DomainInvoicePlan& plan) {
  if (plan.outcome == "alreadyExists") return InvoicePlanKind::alreadyExists;
  if (plan.outcome == "create") return InvoicePlanKind::create;
  return InvoicePlanKind::refused;
}

std::expected<InvoiceToCreate, std::string> invoiceToCreate(const bridge::DomainInvoicePlan& plan) {
  if (invoicePlanKind(plan) != InvoicePlanKind::create)
    return std::unexpected("the invoice plan \"" + plan.outcome + "\" creates no invoice");
  auto missing = [](const char* field) {
    return std::unexpected(std::string("the invoice plan to create lacks its ") + field);
  };
  if (!plan.number) return missing("number");
  if (!plan.customerId) return missing("customerId");
  if (!plan.salesOrderId) return missing("salesOrderId");
  if (!plan.status) return missing("status");
  if (!plan.total) return missing("total");
  if (!plan.paid) return missing("paid");
  if (!plan.invoiced) return missing("invoiced");
  return InvoiceToCreate{*plan.number, *plan.customerId, *plan.salesOrderId, *plan.status,
                         *plan.total,  *plan.paid,       *plan.invoiced};
}

QuoteConversionKind quoteConversionKind(const bridge::DomainQuoteConversionPlan& plan) {
  if (plan.outcome == "refused") return QuoteConversionKind::refused;
  if (plan.outcome == "already_converted") return QuoteConversionKind::alreadyConverted;
  return QuoteConversionKind::convert;
}

bool loyaltyEnrollmentAccepted(const bridge::DomainLoyaltyEnrollmentPlan& plan) {
  return plan.outcome != "unknown_customer" && plan.outcome != "already_enrolled" &&
         plan.outcome != "card_taken";
}

bool userSaveRefused(const bridge::DomainUserSavePlan& plan) { return plan.outcome == "refused"; }

std::optional<int64_t> userSaveVersion(const bridge::DomainUserSavePlan& plan) {
  if (!plan.version || !std::isfinite(*plan.version)) return std::nullopt;
  const double whole = std::trunc(*plan.version);
  // Beyond the 64-bit range the value is no version.
  if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(whole);
}

LocationPlanKind locationPlanKind(const bridge::DomainLocationCreatePlan& plan) {
  if (plan.outcome == "refused") return LocationPlanKind::refused;
  if (plan.outcome == "sublocation_accepted") return LocationPlanKind::sublocation;
  return LocationPlanKind::location;
}

bool signInLockedOut(const bridge::DomainLocalSignInOutcome& outcome, int64_t previousFailedCount) {
  if (outcome.accepted) return false;
  if (outcome.message && *outcome.message == kLocalLockoutMessage) return true;
  return outcome.failedAttemptCount > 4 && outcome.failedAttemptCount > previousFailedCount;
}

bool signInLastTryWarning(const bridge::DomainLocalSignInOutcome& outcome, int64_t previousFailedCount) {
  return !outcome.accepted && outcome.failedAttemptCount == 4 && previousFailedCount < 4;
}

std::string recipeModeFor(bool hasLines, const std::optional<std::string>& storedMode) {
  if (storedMode && !storedMode->empty()) return *storedMode;
  return hasLines ? "produce" : std::string();
}

}  // namespace tovra::app::native
