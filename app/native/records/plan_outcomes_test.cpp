#include "app/native/records/plan_outcomes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tovra::app::native {
namespace {

TEST(PlanOutcomes, OutcomeTextsAndTheirFallbacks) {
  auto invoice = [](std::string outcome) {
    bridge::DomainInvoicePlan p;
    p.outcome = std::move(outcome);
    return invoicePlanKind(p);
  };
  EXPECT_EQ(invoice("create"), InvoicePlanKind::create);
  EXPECT_EQ(invoice("alreadyExists"), InvoicePlanKind::alreadyExists);
  EXPECT_EQ(invoice("refused"), InvoicePlanKind::refused);
  EXPECT_EQ(invoice("Create"), InvoicePlanKind::refused);

  auto quote = [](std::string outcome) {
    bridge::DomainQuoteConversionPlan p;
    p.outcome = std::move(outcome);
    return quoteConversionKind(p);
  };
  EXPECT_EQ(quote("refused"), QuoteConversionKind::refused);
  EXPECT_EQ(quote("already_converted"), QuoteConversionKind::alreadyConverted);
  EXPECT_EQ(quote("convert"), QuoteConversionKind::convert);
  EXPECT_EQ(quote("something new"), QuoteConversionKind::convert);

  for (const char* refusal : {"unknown_customer", "already_enrolled", "card_taken"})
    EXPECT_FALSE(loyaltyEnrollmentAccepted({refusal, {}, {}, {}, {}})) << refusal;
  EXPECT_TRUE(loyaltyEnrollmentAccepted({"accepted", {}, "c1", "CARD", {}}));
  EXPECT_TRUE(loyaltyEnrollmentAccepted({"pending_review", {}, {}, {}, {}}));

  auto location = [](std::string outcome) {
    bridge::DomainLocationCreatePlan p;
    p.outcome = std::move(outcome);
    return locationPlanKind(p);
  };
  EXPECT_EQ(location("refused"), LocationPlanKind::refused);
  EXPECT_EQ(location("sublocation_accepted"), LocationPlanKind::sublocation);
  EXPECT_EQ(location("accepted"), LocationPlanKind::location);

  bridge::DomainUserSavePlan save;
  save.outcome = "refused";
  EXPECT_TRUE(userSaveRefused(save));
  save.outcome = "created";
  EXPECT_FALSE(userSaveRefused(save));
}

TEST(PlanOutcomes, CreatePlanNeedsEveryValue) {
  bridge::DomainInvoicePlan plan{"create", {}, "INV-7", "c1", "so1", "open", 100.0, 20.0, 100.0};
  auto invoice = invoiceToCreate(plan);
  ASSERT_TRUE(invoice) << invoice.error();
  EXPECT_EQ(invoice->number, "INV-7");
  EXPECT_EQ(invoice->paid, 20.0);

  plan.invoiced.reset();
  auto faulty = invoiceToCreate(plan);
  ASSERT_FALSE(faulty);
  EXPECT_NE(faulty.error().find("invoiced"), std::string::npos);

  plan.outcome = "alreadyExists";
  EXPECT_FALSE(invoiceToCreate(plan));
}

TEST(PlanOutcomes, UserVersionIsTheIntegerPart) {
  auto version = [](std::optional<double> v) {
    bridge::DomainUserSavePlan p;
    p.version = v;
    return userSaveVersion(p);
  };
  EXPECT_EQ(version(3.0), 3);
  EXPECT_EQ(version(4.9), 4);
  EXPECT_EQ(version(-1.5), -1);
  EXPECT_EQ(version(std::nullopt), std::nullopt);
  EXPECT_EQ(version(std::nan("")), std::nullopt);
  EXPECT_EQ(version(1e30), std::nullopt);
}

TEST(PlanOutcomes, SignInLockoutAndLastTry) {
  struct Case {
    bool accepted;
    std::optional<std::string> message;
    int64_t before, after;
    bool lockout, lastTry;
  } cases[] = {
      {false, "Wrong PIN.", 2, 3, false, false},
      {false, "Wrong PIN.", 3, 4, false, true},
      {false, "Wrong PIN.", 4, 5, true, false},
      // The lockout text counts even when the count did not move.
      {false, kLocalLockoutMessage, 5, 5, true, false},
      {false, "Wrong PIN.", 5, 5, false, false},
      {false, "Wrong PIN.", 4, 4, false, false},
      {true, std::nullopt, 4, 0, false, false},
  };
  for (const Case& c : cases) {
    bridge::DomainLocalSignInOutcome outcome{c.accepted, c.message, false, c.after, std::nullopt};
    EXPECT_EQ(signInLockedOut(outcome, c.before), c.lockout) << c.before << "->" << c.after;
    EXPECT_EQ(signInLastTryWarning(outcome, c.before), c.lastTry) << c.before << "->" << c.after;
  }
}

TEST(PlanOutcomes, RecipeModeDefaultsToProduceWithLines) {
  EXPECT_EQ(recipeModeFor(true, std::nullopt), "produce");
  EXPECT_EQ(recipeModeFor(true, ""), "produce");
  EXPECT_EQ(recipeModeFor(true, "to_order"), "to_order");
  EXPECT_EQ(recipeModeFor(false, std::nullopt), "");
}

}  // namespace
}  // namespace tovra::app::native
