#include "app/domain/sales_order_returns.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {
namespace {

namespace b = ::tovra::bridge;

b::DomainReturnSalesOrder _nativeOrder(const ReturnSalesOrder& order) {
  return {order.id, nativeJsValue(order.paid)};
}

std::vector<b::DomainReturnOrderLine> nativeLines(const std::vector<ReturnOrderLine>& lines) {
  std::vector<b::DomainReturnOrderLine> out;
  out.reserve(lines.size());
  for (const auto& l : lines) out.push_back({l.id, l.productId, l.quantity, l.unitFactor, l.stocked});
  return out;
}

b::DomainReturnStockMovement _nativeMovement(const ReturnStockMovement& m) {
  return {
      m.note, m.productId, nativeJsValue(m.quantity), m.relatedDocumentId, m.type, m.relatedDocumentLineId};
}

std::vector<b::DomainReturnStockMovement> nativeMovements(const std::vector<ReturnStockMovement>& movements) {
  std::vector<b::DomainReturnStockMovement> out;
  out.reserve(movements.size());
  for (const auto& m : movements) out.push_back(_nativeMovement(m));
  return out;
}

std::vector<b::DomainReturnCustomerPayment> nativePayments(
    const std::vector<ReturnCustomerPayment>& payments) {
  std::vector<b::DomainReturnCustomerPayment> out;
  out.reserve(payments.size());
  for (const auto& p : payments) out.push_back({nativeJsValue(p.amount), p.salesOrderId});
  return out;
}

QuantityMap byLine(const std::vector<b::DomainReturnLineEntry>& entries) {
  QuantityMap out;
  for (const auto& e : entries) out[e.lineId] = e.quantity;
  return out;
}

std::unordered_map<std::string, double> unordered(const std::map<std::string, double>& m) {
  return {m.begin(), m.end()};
}

}  // namespace

nlohmann::ordered_json ReturnPlanLine::toJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["disposition"] = disposition;
  j["productId"] = productId;
  j["quantity"] = quantity;
  return j;
}

nlohmann::ordered_json FulfilmentSuggestion::toJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["orderId"] = orderId;
  j["productId"] = productId;
  j["qtyNowFulfillable"] = qtyNowFulfillable;
  j["fullyReady"] = fullyReady;
  return j;
}

std::vector<ReturnPlanLine> planReturn(const std::map<std::string, double>& roomByLine,
                                       const std::vector<ReturnRequestLine>& request,
                                       const std::map<std::string, double>& returnableByProduct) {
  std::vector<b::DomainReturnRequestLine> lines;
  lines.reserve(request.size());
  for (const auto& r : request)
    lines.push_back({r.disposition, r.productId, nativeJsValue(r.quantity), r.lineId});
  const auto answer =
      domainCalls().domainPlanReturn(lines, unordered(returnableByProduct), unordered(roomByLine));
  std::vector<ReturnPlanLine> out;
  out.reserve(answer.size());
  for (const auto& a : answer) out.push_back({a.disposition, a.productId, a.quantity, a.lineId});
  return out;
}

double refundedAmountForOrder(const ReturnSalesOrder& order,
                              const std::vector<ReturnCustomerPayment>& payments) {
  return domainCalls().domainRefundedAmountForOrder(_nativeOrder(order), nativePayments(payments));
}

double maxRefundableAmount(const std::vector<ReturnCustomerPayment>& payments,
                           const ReturnSalesOrder& order) {
  return domainCalls().domainMaxRefundableAmount(nativePayments(payments), _nativeOrder(order));
}

QuantityMap lineRoom(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                     const std::string& status, const std::vector<ReturnStockMovement>& movements) {
  return byLine(domainCalls().domainLineRoom(_nativeOrder(order), status, nativeLines(lines),
                                             nativeMovements(movements)));
}

QuantityMap returnableByLine(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                             const std::string& status, const std::vector<ReturnStockMovement>& movements) {
  return byLine(domainCalls().domainReturnableByLine(_nativeOrder(order), status, nativeLines(lines),
                                                     nativeMovements(movements)));
}

QuantityMap returnableByProduct(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                                const std::string& status,
                                const std::vector<ReturnStockMovement>& movements) {
  QuantityMap out;
  for (const auto& e : domainCalls().domainReturnableByProduct(
           _nativeOrder(order), status, nativeLines(lines), nativeMovements(movements))) {
    out[e.productId] = e.quantity;
  }
  return out;
}

QuantityMap returnedByOrderLine(const std::vector<ReturnOrderLine>& lines, const ReturnSalesOrder& order,
                                const std::vector<ReturnStockMovement>& movements) {
  return byLine(domainCalls().domainReturnedBaseByLine(_nativeOrder(order), nativeLines(lines),
                                                       nativeMovements(movements)));
}

}  // namespace tovra::app::domain
