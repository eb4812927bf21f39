#include "app/native/entities/entity_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovra::app::native {
namespace {

TEST(EntityHelpers, ProductPictureAndRecipe) {
  ProductEntity p{};
  EXPECT_EQ(chosenPictureId(p), std::nullopt);
  p.pictureId = "general";
  EXPECT_EQ(chosenPictureId(p), std::nullopt);
  p.pictureId = "bread";
  EXPECT_EQ(chosenPictureId(p), "bread");

  EXPECT_EQ(effectiveRecipeMode(p, false), "");
  EXPECT_EQ(effectiveRecipeMode(p, true), "produce");
  p.recipeMode = "produce";
  EXPECT_EQ(effectiveRecipeMode(p, false), "produce");

  EXPECT_EQ(imageContentTypeForExtension(".JPG"), "image/jpeg");
  EXPECT_EQ(imageContentTypeForExtension("webp"), "image/webp");
  EXPECT_EQ(imageContentTypeForExtension(".tiff"), "application/octet-stream");
  EXPECT_EQ(imageContentTypeForExtension(""), "application/octet-stream");
}

TEST(EntityHelpers, PaymentsCountedAsReceived) {
  struct Case {
    std::optional<std::string> deletedAt, voidedAt, lifecycle;
    bool received;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, true},
      {std::nullopt, std::nullopt, "recorded", true},
      {std::nullopt, std::nullopt, "refunded", true},
      {std::nullopt, std::nullopt, "voided", false},
      {std::nullopt, std::nullopt, "void_adjustment", false},
      {std::nullopt, "2026-01-02T00:00:00Z", "recorded", false},
      {"2026-01-02T00:00:00Z", std::nullopt, "recorded", false},
  };
  for (const auto& c : cases) {
    CustomerPaymentEntity payment{};
    payment.deletedAt = c.deletedAt;
    payment.voidedAt = c.voidedAt;
    payment.lifecycleStatus = c.lifecycle;
    EXPECT_EQ(countsAsReceived(payment), c.received) << c.lifecycle.value_or("null");
  }
  EXPECT_EQ(invoiceStatusFor(100, 100), "paid");
  EXPECT_EQ(invoiceStatusFor(99.5, 100), "open");
}

TEST(EntityHelpers, AuthoritiesAndPolicies) {
  OperationAuthority live{};
  live.operationFamily = "replenishment";
  live.state = "active";
  live.deletedAt = "";
  OperationAuthority deleted = live;
  deleted.deletedAt = "2026-01-01T00:00:00Z";
  EXPECT_TRUE(isLive(live));
  EXPECT_FALSE(isLive(deleted));
  const std::vector<OperationAuthority> authorities{deleted, live};
  EXPECT_EQ(activeReplenishmentAuthority(authorities), live);
  EXPECT_EQ(activeReplenishmentAuthority(std::vector<OperationAuthority>{deleted}), std::nullopt);

  ApprovalPolicy v1{}, v2{}, v3deleted{};
  v1.version = 1;
  v1.rulesJson = "[]";
  v2.version = 2;
  v2.rulesJson = "[{\"operation\":\"requisition.convert\"}]";
  v3deleted.version = 3;
  v3deleted.rulesJson = "[]";
  v3deleted.deletedAt = "2026-01-01T00:00:00Z";
  EXPECT_EQ(installedApprovalPolicy(std::vector<ApprovalPolicy>{v1, v3deleted, v2}), v2);
  v2.rulesJson = "[{";
  EXPECT_EQ(installedApprovalPolicy(std::vector<ApprovalPolicy>{v1, v2}), std::nullopt);

  PosApprovalRequestEntity request{};
  EXPECT_TRUE(isTillApproval(request));
  request.requestKind = "till_grant";
  request.channel = "till";
  EXPECT_TRUE(isTillApproval(request));
  request.authorityEpoch = 4;
  EXPECT_FALSE(isTillApproval(request));

  PendingMutationRow change{};
  change.table = "products";
  change.recordId = "p1";
  EXPECT_EQ(changeKey(change), "products/p1");
}

TEST(EntityHelpers, RestaurantStates) {
  RestaurantOrderEntity bill{};
  bill.status = "served";
  EXPECT_TRUE(isOpen(bill));
  bill.closedAt = "2026-01-01T21:00:00Z";
  EXPECT_FALSE(isOpen(bill));

  RestaurantKitchenItemEntity item{};
  item.status = "ready";
  EXPECT_FALSE(isCancelled(item));
  item.cancelledAt = "2026-01-01T20:00:00Z";
  EXPECT_TRUE(isCancelled(item));

  RestaurantTableStateEntity state{};
  for (const auto& [stored, shown] : {std::pair{"needs_cleaning", "needs_cleaning"},
                                      {"unavailable", "unavailable"},
                                      {"free", "available"},
                                      {"", "available"}}) {
    state.serviceStatus = stored;
    EXPECT_EQ(displayServiceStatus(&state), shown);
  }
  EXPECT_EQ(displayServiceStatus(nullptr), "available");

  ReservationEntity reservation{};
  reservation.status = "seated";
  RestaurantOrderEntity seatedBill{};
  seatedBill.status = "sent";
  seatedBill.paymentStatus = "unpaid";
  EXPECT_FALSE(showsCompleted(reservation, &seatedBill));
  EXPECT_FALSE(showsCompleted(reservation, nullptr));
  seatedBill.paymentStatus = "paid";
  EXPECT_TRUE(showsCompleted(reservation, &seatedBill));
  reservation.status = "completed";
  EXPECT_TRUE(showsCompleted(reservation, nullptr));

  ShipmentEntity shipment{};
  shipment.status = "shipped";
  EXPECT_FALSE(isWithdrawn(shipment));
  shipment.cancelledAt = "2026-01-03T00:00:00Z";
  EXPECT_TRUE(isWithdrawn(shipment));

  PurchaseOrderEntity order{};
  for (const auto& [status, awaits] : {std::pair{"draft", false},
                                       {"open", true},
                                       {"partial", true},
                                       {"received", false},
                                       {"closed", false},
                                       {"cancelled", false}}) {
    order.status = status;
    EXPECT_EQ(awaitsGoods(order), awaits) << status;
  }
}

}  // namespace
}  // namespace tovra::app::native
