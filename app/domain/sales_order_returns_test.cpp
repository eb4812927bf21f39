#include "app/domain/sales_order_returns.h"

#include <gtest/gtest.h>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {
namespace {

namespace b = ::tovra::bridge;

TEST(PlanReturn, ConvertsRequestLinesAndKeepsTheAnswer) {
  DomainCallsOverride calls;
  std::vector<b::DomainReturnRequestLine> sentLines;
  std::unordered_map<std::string, double> sentReturnable, sentRoom;
  calls->domainPlanReturn = [&](const std::vector<b::DomainReturnRequestLine>& lines,
                                const std::unordered_map<std::string, double>& returnable,
                                const std::unordered_map<std::string, double>& room) {
    sentLines = lines;
    sentReturnable = returnable;
    sentRoom = room;
    return std::vector<b::DomainReturnPlanLine>{{"restock", "P1", 2, std::string("L1")},
                                                {"damaged", "P2", 1, std::nullopt}};
  };
  const auto plan = planReturn(
      {{"L1", 3}},
      {{"restock", "P1", std::string("2"), std::string("L1")}, {"damaged", "P2", 1.0, std::nullopt}},
      {{"P1", 3}, {"P2", 1}});
  ASSERT_EQ(sentLines.size(), 2u);
  EXPECT_EQ(sentLines[0].quantity, (b::DomainJsValue{"string", std::nullopt, "2"}));  // typed text stays text
  EXPECT_EQ(sentLines[1].quantity, (b::DomainJsValue{"number", 1.0, std::nullopt}));
  EXPECT_EQ(sentReturnable.at("P1"), 3);
  EXPECT_EQ(sentRoom.at("L1"), 3);
  EXPECT_EQ(plan,
            (std::vector<ReturnPlanLine>{{"restock", "P1", 2, "L1"}, {"damaged", "P2", 1, std::nullopt}}));
  EXPECT_EQ(plan[0].toJson().dump(), R"({"disposition":"restock","productId":"P1","quantity":2.0})");
}

TEST(ReturnAdapters, SendArgumentsInWireOrderAndKeepTheLastOfARepeatedKey) {
  DomainCallsOverride calls;
  b::DomainReturnSalesOrder sentOrder;
  std::string sentStatus;
  std::vector<b::DomainReturnStockMovement> sentMovements;
  calls->domainReturnableByLine = [&](const b::DomainReturnSalesOrder& order, const std::string& status,
                                      const std::vector<b::DomainReturnOrderLine>& lines,
                                      const std::vector<b::DomainReturnStockMovement>& movements) {
    sentOrder = order;
    sentStatus = status;
    sentMovements = movements;
    EXPECT_EQ(lines.at(0), (b::DomainReturnOrderLine{"L1", "P1", 4, 12, true}));
    return std::vector<b::DomainReturnLineEntry>{{"L1", 2}, {"L2", 1}, {"L1", 3}};
  };
  const auto room =
      returnableByLine({{"L1", "P1", 4, 12, true}}, {"SO-1", 25}, "fulfilled",
                       {{"return", "P1", 1, std::string("SO-1"), "sales_return", std::string("L1")}});
  EXPECT_EQ(room, (QuantityMap{{"L1", 3}, {"L2", 1}}));
  EXPECT_EQ(sentOrder, (b::DomainReturnSalesOrder{"SO-1", {"number", 25.0, std::nullopt}}));
  EXPECT_EQ(sentStatus, "fulfilled");
  EXPECT_EQ(sentMovements.at(0),
            (b::DomainReturnStockMovement{
                "return", "P1", {"number", 1.0, std::nullopt}, "SO-1", "sales_return", "L1"}));

  calls->domainReturnableByProduct = [](const auto&, const auto&, const auto&, const auto&) {
    return std::vector<b::DomainReturnQuantityEntry>{{"P1", 1}, {"P1", 4}};
  };
  EXPECT_EQ(returnableByProduct({}, {"SO-1", 0}, "open", {}), (QuantityMap{{"P1", 4}}));
}

TEST(ReturnAdapters, RefundAmountsPassPaymentsAsScriptNumbers) {
  DomainCallsOverride calls;
  calls->domainRefundedAmountForOrder = [](const b::DomainReturnSalesOrder& order,
                                           const std::vector<b::DomainReturnCustomerPayment>& payments) {
    EXPECT_EQ(order.id, "SO-1");
    EXPECT_EQ(payments.at(0), (b::DomainReturnCustomerPayment{{"number", -5.0, std::nullopt}, "SO-1"}));
    return 5.0;
  };
  calls->domainMaxRefundableAmount = [](const std::vector<b::DomainReturnCustomerPayment>& payments,
                                        const b::DomainReturnSalesOrder& order) {
    return *order.paid.number - static_cast<double>(payments.size());
  };
  EXPECT_EQ(refundedAmountForOrder({"SO-1", 20}, {{-5, std::string("SO-1")}}), 5);
  EXPECT_EQ(maxRefundableAmount({{-5, std::nullopt}}, {"SO-1", 20}), 19);
}

TEST(FulfilmentSuggestion, JsonKeysInOrder) {
  EXPECT_EQ((FulfilmentSuggestion{"SO-1", "P1", 2.5, true}).toJson().dump(),
            R"({"orderId":"SO-1","productId":"P1","qtyNowFulfillable":2.5,"fullyReady":true})");
}

}  // namespace
}  // namespace tovra::app::domain
