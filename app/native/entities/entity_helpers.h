#pragma once
// Readings of entity records that several screens share: whether a record is
// live, open, withdrawn or counted, and the display forms of coded columns.
// Each is a pure function of the records it is given.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/native/entities/entities.g.h"

namespace tovra::app::native {

// ProductEntity: the chosen built-in picture; null or "general" is no choice.
std::optional<std::string> chosenPictureId(const ProductEntity& product);
// ProductEntity: "produce" for a product made in batches. A product with
// recipe component rows and an empty mode counts as "produce".
std::string_view effectiveRecipeMode(const ProductEntity& product, bool hasComponents);
// ProductImageEntity: the media type of a picture file by its extension
// (with or without the leading dot, any case).
std::string_view imageContentTypeForExtension(std::string_view extension);

// InvoiceEntity: the status an invoice is written with: "paid" when paid is
// at least total, else "open".
std::string_view invoiceStatusFor(double paid, double total);
// CustomerPaymentEntity: received money, as the invoice screens count it:
// live, not voided, and neither a voided payment nor its void adjustment.
bool countsAsReceived(const CustomerPaymentEntity& payment);
// ShipmentEntity: withdrawn when cancelled or when cancelled_at is set.
bool isWithdrawn(const ShipmentEntity& shipment);
// PurchaseOrderEntity: whether goods are still expected on the order (its
// status is none of draft, received, closed and cancelled).
bool awaitsGoods(const PurchaseOrderEntity& order);

// PendingMutationRow: the key of the queued change, "<table>/<record id>".
std::string changeKey(const PendingMutationRow& change);
// OperationAuthority: live when deleted_at is null or empty.
bool isLive(const OperationAuthority& authority);
// The live "replenishment" authority whose state is "active", if any.
std::optional<OperationAuthority> activeReplenishmentAuthority(
    std::span<const OperationAuthority> authorities);
// ApprovalPolicy: the installed policy, the live row (null deleted_at) with
// the highest version; none when its rules_json is not valid JSON.
std::optional<ApprovalPolicy> installedApprovalPolicy(std::span<const ApprovalPolicy> policies);
// PosApprovalRequestEntity: a till approval (request_kind null or
// "till_grant", channel null or "till", and no policy columns set).
bool isTillApproval(const PosApprovalRequestEntity& request);

// RestaurantOrderEntity: open until closed or cancelled (by status or time).
bool isOpen(const RestaurantOrderEntity& bill);
// RestaurantKitchenItemEntity: cancelled by status or by cancelled_at.
bool isCancelled(const RestaurantKitchenItemEntity& item);
// RestaurantTableStateEntity: "needs_cleaning" and "unavailable" read as
// themselves; any other value, and a table without a state row, as "available".
std::string_view displayServiceStatus(const RestaurantTableStateEntity* state);
// ReservationEntity: shown as completed when its status is "completed", or
// when it is "seated" and its bill is closed (closed_at set, status "closed"
// or payment status "paid").
bool showsCompleted(const ReservationEntity& reservation, const RestaurantOrderEntity* bill);

}  // namespace tovra::app::native
