#pragma once
// Customer credit as the app sums it from the allocation text stored on
// customer payments: a JSON list of {"documentId", "applied"} objects, one
// per document the payment paid.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovra::app::domain {

// One payment as the credit sums read it.
struct CreditRow {
  std::string method;
  std::optional<std::string> allocation;  // JSON text
  std::optional<std::string> deletedAt;
  std::optional<std::string> voidedAt;
  std::string lifecycleStatus;
};

bool isCustomerCredit(std::string_view method);

// The (document id, applied amount) pairs of an allocation text. A text that
// is not a JSON list adds nothing; an element without a non-empty
// "documentId" text or a finite positive "applied" number is skipped.
std::vector<std::pair<std::string, double>> creditRowApplied(const std::optional<std::string>& allocation);

// Document id to the credit applied to it, in order of first appearance,
// over the live "customer_credit" payments (not deleted, not voided, not of
// status "voided" or "void_adjustment").
std::vector<std::pair<std::string, double>> creditAppliedByOrder(const std::vector<CreditRow>& rows);

// The credit applied to one order, rounded to the cent.
double creditAppliedTo(std::string_view orderId, const std::vector<CreditRow>& rows);

// The credit an order draws: the smaller of the applied credit and the
// amount paid (each taken as 0 when not finite or not above 0); 0 for a
// deleted order or one whose status is "draft", "cancelled" or "void".
double orderCreditDraw(double applied, bool deleted, std::string_view status, double paid);

// An amount rounded to the cent, half away from zero; 0 when not finite.
double cents(double amount);

}  // namespace tovra::app::domain
