#include "app/domain/customer_credit.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/domain/domain_calls.h"
#include "app/domain/payment_allocation.h"
#include "app/domain/payment_methods.h"

namespace tovra::app::domain {
namespace {

using Pairs = std::vector<std::pair<std::string, double>>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CreditRowApplied, KeepsOnlyWellFormedPositiveElements) {
  struct Case {
    std::optional<std::string> text;
    Pairs expected;
  };
  const Case cases[] = {
      {std::nullopt, {}},
      {"not json", {}},
      {R"({"documentId": "A", "applied": 5})", {}},  // an object, not a list
      {R"([{"documentId": "A", "applied": 5}, {"documentId": "B", "applied": 2.5}])", {{"A", 5}, {"B", 2.5}}},
      {R"([{"documentId": "A", "applied": 0}, {"documentId": "B", "applied": -1}, {"documentId": "C", "applied": 3}])",
       {{"C", 3}}},
      {R"([{"documentId": "A", "applied": "5"}, {"documentId": "", "applied": 5}, {"applied": 5}, 7, null])",
       {}},
      {R"([{"documentId": 12, "applied": 5}, {"documentId": "D", "applied": 1e400}])", {}},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", {}},  // too deep: nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(creditRowApplied(c.text), c.expected) << c.text.value_or("(none)");
  }
}

CreditRow credit(const char* allocation, const char* status = "posted") {
  return CreditRow{"customer_credit", std::string(allocation), std::nullopt, std::nullopt, status};
}

TEST(CreditAppliedByOrder, SumsLiveCustomerCreditPaymentsPerDocument) {
  std::vector<CreditRow> rows = {
      credit(R"([{"documentId": "A", "applied": 10}])"),
      credit(R"([{"documentId": "B", "applied": 1}, {"documentId": "A", "applied": 5.5}])"),
      credit(R"([{"documentId": "A", "applied": 100}])", "void_adjustment"),
      credit(R"([{"documentId": "A", "applied": 100}])", "voided"),
      CreditRow{"cash", R"([{"documentId": "A", "applied": 100}])", std::nullopt, std::nullopt, "posted"},
      CreditRow{"customer_credit", R"([{"documentId": "A", "applied": 100}])", "2026-01-01", std::nullopt,
                "posted"},
      CreditRow{"customer_credit", R"([{"documentId": "A", "applied": 100}])", std::nullopt, "2026-01-01",
                "posted"},
      // empty deletion and void times do not count as present
      CreditRow{"customer_credit", R"([{"documentId": "C", "applied": 2}])", "", "", "posted"},
  };
  EXPECT_EQ(creditAppliedByOrder(rows), (Pairs{{"A", 15.5}, {"B", 1}, {"C", 2}}));
  EXPECT_EQ(creditAppliedTo("A", rows), 15.5);
  EXPECT_EQ(creditAppliedTo("Z", rows), 0);
}

TEST(CreditAppliedTo, RoundsToTheCent) {
  EXPECT_EQ(creditAppliedTo("A", {credit(R"([{"documentId": "A", "applied": 0.125}])")}), 0.13);
  EXPECT_EQ(creditAppliedTo("A", {credit(R"([{"documentId": "A", "applied": 10.004}])")}), 10);
  EXPECT_EQ(cents(kNaN), 0);
  EXPECT_EQ(cents(-0.001), 0);
  EXPECT_FALSE(std::signbit(cents(-0.001)));
  EXPECT_EQ(cents(-2.345), -2.35);
}

TEST(OrderCreditDraw, TheSmallerOfCreditAndPaidForALiveOrder) {
  struct Case {
    double applied;
    bool deleted;
    const char* status;
    double paid;
    double draw;
  };
  const Case cases[] = {
      {50, false, "open", 30, 30},  {20, false, "open", 30, 20},  {30, false, "paid", 30, 30},
      {50, false, "open", kNaN, 0}, {kInf, false, "open", 30, 0}, {-5, false, "open", 30, 0},
      {50, true, "open", 30, 0},    {50, false, "draft", 30, 0},  {50, false, "cancelled", 30, 0},
      {50, false, "void", 30, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orderCreditDraw(c.applied, c.deleted, c.status, c.paid), c.draw)
        << c.applied << " " << c.deleted << " " << c.status << " " << c.paid;
  }
}

TEST(AllocatePayment, SendsDocumentsAsJsonNumbersInWireOrder) {
  DomainCallsOverride calls;
  std::vector<bridge::DomainPayableDocument> sent;
  std::string sentParty, sentAmount;
  std::optional<std::string> sentDocument;
  calls->domainAllocatePayment = [&](const std::vector<bridge::DomainPayableDocument>& documents,
                                     const std::string& party, const std::optional<std::string>& document,
                                     const std::string& amount) {
    sent = documents;
    sentParty = party;
    sentDocument = document;
    sentAmount = amount;
    return bridge::DomainAllocationResult{{{"INV-1", 60, 100}, {"INV-2", 15, 15}}, 5};
  };
  const auto result = allocatePayment(
      80, std::string("INV-1"), {{"INV-1", "C1", "open", 100, 40}, {"INV-2", "C1", "open", 20.5, 0}}, "C1");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (bridge::DomainPayableDocument{"INV-1", "C1", "open", "100.0", "40.0"}));
  EXPECT_EQ(sent[1].total, "20.5");
  EXPECT_EQ(sentParty, "C1");
  EXPECT_EQ(sentDocument, "INV-1");
  EXPECT_EQ(sentAmount, "80.0");
  EXPECT_EQ(result.allocations, (std::vector<PaymentAllocation>{{"INV-1", 60, 100}, {"INV-2", 15, 15}}));
  EXPECT_EQ(result.unallocated, 5);
}

TEST(AllocatePayment, AmountsJsonCannotWriteFailBeforeTheCall) {
  DomainCallsOverride calls;
  bool called = false;
  calls->domainAllocatePayment = [&](const auto&, const auto&, const auto&, const auto&) {
    called = true;
    return bridge::DomainAllocationResult{};
  };
  EXPECT_THROW(allocatePayment(kNaN, std::nullopt, {}, "C1"), std::invalid_argument);
  EXPECT_THROW(allocatePayment(10, std::nullopt, {{"INV-1", "C1", "open", kInf, 0}}, "C1"),
               std::invalid_argument);
  EXPECT_FALSE(called);
}

TEST(PaymentMethodOptions, KeepsTheNativeOrder) {
  DomainCallsOverride calls;
  calls->domainPaymentMethodOptions = [](const std::vector<std::string>& ids,
                                         const std::unordered_map<std::string, std::string>& labels) {
    std::vector<bridge::DomainPaymentMethodOption> out;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      auto label = labels.find(*it);
      out.push_back({*it, label == labels.end() ? *it : label->second});
    }
    return out;
  };
  EXPECT_EQ(paymentMethodOptions({"cash", "mpesa"}, {{"mpesa", "M-Pesa"}}),
            (std::vector<PaymentMethodOption>{{"mpesa", "M-Pesa"}, {"cash", "cash"}}));
  EXPECT_TRUE(isCustomerCredit("customer_credit"));
  EXPECT_FALSE(isCustomerCredit("cash"));
}

}  // namespace
}  // namespace tovra::app::domain
