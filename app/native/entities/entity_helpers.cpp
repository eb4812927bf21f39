#include "app/native/entities/entity_helpers.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace tovra::app::native {

std::optional<std::string> chosenPictureId(const ProductEntity& product) {
  if (!product.pictureId || *product.pictureId == "general") return std::nullopt;
  return product.pictureId;
}

std::string_view effectiveRecipeMode(const ProductEntity& product, bool hasComponents) {
  if (product.recipeMode.empty() && hasComponents) return "produce";
  return product.recipeMode;
}

std::string_view imageContentTypeForExtension(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  std::string lower(extension);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "png") return "image/png";
  if (lower == "jpg" || lower == "jpeg") return "image/jpeg";
  if (lower == "gif") return "image/gif";
  if (lower == "webp") return "image/webp";
  return "application/octet-stream";
}

std::string_view invoiceStatusFor(double paid, double total) { return paid >= total ? "paid" : "open"; }

bool countsAsReceived(const CustomerPaymentEntity& payment) {
  if (payment.deletedAt || payment.voidedAt) return false;
  return payment.lifecycleStatus != "voided" && payment.lifecycleStatus != "void_adjustment";
}

bool isWithdrawn(const ShipmentEntity& shipment) {
  return shipment.status == "cancelled" || shipment.cancelledAt.has_value();
}

bool awaitsGoods(const PurchaseOrderEntity& order) {
  const auto& s = order.status;
  return s != "draft" && s != "received" && s != "closed" && s != "cancelled";
}

std::string changeKey(const PendingMutationRow& change) { return change.table + "/" + change.recordId; }

bool isLive(const OperationAuthority& authority) {
  return !authority.deletedAt || authority.deletedAt->empty();
}

std::optional<OperationAuthority> activeReplenishmentAuthority(
    std::span<const OperationAuthority> authorities) {
  for (const auto& authority : authorities) {
    if (isLive(authority) && authority.operationFamily == "replenishment" && authority.state == "active") {
      return authority;
    }
  }
  return std::nullopt;
}

std::optional<ApprovalPolicy> installedApprovalPolicy(std::span<const ApprovalPolicy> policies) {
  const ApprovalPolicy* newest = nullptr;
  for (const auto& policy : policies) {
    if (policy.deletedAt) continue;
    if (newest == nullptr || policy.version > newest->version) newest = &policy;
  }
  if (newest == nullptr || !nlohmann::json::accept(newest->rulesJson)) return std::nullopt;
  return *newest;
}

bool isTillApproval(const PosApprovalRequestEntity& r) {
  const bool kind = !r.requestKind || *r.requestKind == "till_grant";
  const bool channel = !r.channel || *r.channel == "till";
  const bool noPolicy = !r.policyVersion && !r.authority && !r.targetRevision && !r.evidenceIds &&
                        !r.executionReceiptId && !r.executionStatus && !r.locationId && !r.requestReason &&
                        !r.authorityEpoch && !r.policyContextJson;
  return kind && channel && noPolicy;
}

bool isOpen(const RestaurantOrderEntity& bill) {
  return bill.status != "closed" && bill.status != "cancelled" && !bill.closedAt && !bill.cancelledAt;
}

bool isCancelled(const RestaurantKitchenItemEntity& item) {
  return item.status == "cancelled" || item.cancelledAt.has_value();
}

std::string_view displayServiceStatus(const RestaurantTableStateEntity* state) {
  if (state != nullptr &&
      (state->serviceStatus == "needs_cleaning" || state->serviceStatus == "unavailable")) {
    return state->serviceStatus;
  }
  return "available";
}

bool showsCompleted(const ReservationEntity& reservation, const RestaurantOrderEntity* bill) {
  if (reservation.status == "completed") return true;
  if (reservation.status != "seated" || bill == nullptr) return false;
  return bill->closedAt.has_value() || bill->status == "closed" || bill->paymentStatus == "paid";
}

}  // namespace tovra::app::native
