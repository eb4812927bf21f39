#pragma once
// Sales returns: how much of each order line may still come back, how a
// return request is planned and how much money can still be refunded. The
// rules run in the native core; these adapters convert the app's records,
// make one call each and map the answer back.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/domain/native_value.h"

namespace tovra::app::domain {

struct ReturnSalesOrder {
  std::string id;
  double paid = 0;  // money paid on the order
};

struct ReturnOrderLine {
  std::string id;
  std::string productId;
  double quantity = 0;
  double unitFactor = 1;
  bool stocked = false;
};

struct ReturnStockMovement {
  std::string note;
  std::string productId;
  double quantity = 0;
  std::optional<std::string> relatedDocumentId;
  std::string type;
  std::optional<std::string> relatedDocumentLineId;
};

struct ReturnCustomerPayment {
  double amount = 0;
  std::optional<std::string> salesOrderId;
};

struct ReturnRequestLine {
  std::string disposition = "restock";
  std::string productId;
  LooseValue quantity;  // a number or a text as typed
  std::optional<std::string> lineId;
};

struct ReturnPlanLine {
  std::string disposition;
  std::string productId;
  double quantity = 0;
  std::optional<std::string> lineId;

  // disposition, productId and quantity; the line id stays out.
  nlohmann::ordered_json toJson() const;
  bool operator==(const ReturnPlanLine&) const = default;
};

// Built by the fulfilment suggestions from the native answer.
struct FulfilmentSuggestion {
  std::string orderId;
  std::string productId;
  double qtyNowFulfillable = 0;
  bool fullyReady = false;

  nlohmann::ordered_json toJson() const;
  bool operator==(const FulfilmentSuggestion&) const = default;
};

// Quantities keyed by line id or product id; a key the native answer names
// twice keeps its last value.
using QuantityMap = std::map<std::string, double>;

std::vector<ReturnPlanLine> planReturn(const std::map<std::string, double>& roomByLine,
                                       const std::vector<ReturnRequestLine>& request,
                                       const std::map<std::string, double>& returnableByProduct);
double refundedAmountForOrder(const ReturnSalesOrder& order,
                              const std::vector<ReturnCustomerPayment>& payments);
double maxRefundableAmount(const std::vector<ReturnCustomerPayment>& payments, const ReturnSalesOrder& order);
QuantityMap lineRoom(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                     const std::string& status, const std::vector<ReturnStockMovement>& movements);
QuantityMap returnableByLine(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                             const std::string& status, const std::vector<ReturnStockMovement>& movements);
QuantityMap returnableByProduct(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                                const std::string& status, const std::vector<ReturnStockMovement>& movements);
QuantityMap returnedByOrderLine(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                                const std::vector<ReturnStockMovement>& movements);

}  // namespace tovra::app::domain
