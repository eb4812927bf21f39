#include "core/domain/authority/operation_contract.h"

#include <utility>

namespace tovra::store {

namespace {

struct OperationFamily {
  std::string_view operation;
  std::optional<std::string_view> family;
};

constexpr OperationFamily kOperations[] = {
    {"stock.adjust", "stock"},
    {"stock.receive", "stock"},
    {"order.fulfill", "stock"},
    {"stock.transfer.dispatch", "stock"},
    {"stock.count", "stock"},
    {"stock.assemble", "stock"},
    {"sale.return", "stock"},
    {"stock.return", "stock"},
    {"invoice.issue", "settlement"},
    {"invoice.correct", "settlement"},
    {"customer_payment.record", "settlement"},
    {"supplier_payment.record", "settlement"},
    {"location.manage", std::nullopt},
    {"product.category", std::nullopt},
    {"sale.cancel", "settlement"},
    {"sale.void", "settlement"},
    {"sale.discount", "settlement"},
    {"customer_payment.reverse", "settlement"},
    {"supplier_payment.reverse", "settlement"},
    {"product.classify", std::nullopt},
    {"order.ship", "stock"},
    {"order.ship.edit", "stock"},
    {"order.ship.cancel", "stock"},
};

}  // namespace

std::optional<std::string_view> backoffice_operation_kind(std::string_view operation) {
  for (const auto& entry : kOperations) {
    if (entry.operation == operation) return entry.family;
  }
  return std::nullopt;
}

}  // namespace tovra::store
