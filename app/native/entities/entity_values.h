#pragma once
// The coded values that the app writes into entity columns: lower-case
// words joined by underscores. A stored row may hold other words (older
// rows, imports); the records keep whatever text they read.

#include <array>
#include <string_view>

namespace tovra::app::native::entity_values {

// ProductEntity
inline constexpr std::array<std::string_view, 3> productTypes{"stocked", "service", "non_stocked"};
inline constexpr std::array<std::string_view, 2> recipeModes{"", "produce"};
// PriceLevelEntity
inline constexpr std::array<std::string_view, 3> priceLevelStatuses{"draft", "active", "archived"};
inline constexpr std::array<std::string_view, 2> pricingModes{"percent_off", "typed"};
// TaxCodeEntity
inline constexpr std::array<std::string_view, 2> taxModes{"exclusive", "inclusive"};
// ProductImageEntity
inline constexpr std::array<std::string_view, 2> imageRoles{"primary", "gallery"};
inline constexpr std::array<std::string_view, 3> imageStatuses{"active", "ready", "removed"};
// StockMovementEntity
inline constexpr std::array<std::string_view, 12> stockMovementTypes{"sale",
                                                                     "sales_return",
                                                                     "receipt",
                                                                     "receipt_correction",
                                                                     "cost_correction",
                                                                     "landed_cost",
                                                                     "purchase_unstock",
                                                                     "adjustment",
                                                                     "count_adjustment",
                                                                     "transfer",
                                                                     "work_order_consume",
                                                                     "work_order_produce"};
inline constexpr std::array<std::string_view, 5> stockDocumentTypes{"sales_order", "purchase_order",
                                                                    "stock_transfer", "work_order", "import"};
inline constexpr std::array<std::string_view, 11> stockReasonCodes{
    "damaged",    "expired", "lost_or_stolen",       "found",         "opening_stock", "correction", "count",
    "pack_merge", "import",  "inflow_opening_stock", "return_discard"};
// SalesOrderEntity
inline constexpr std::array<std::string_view, 5> salesOrderStatuses{"draft", "open", "fulfilled", "complete",
                                                                    "cancelled"};
inline constexpr std::array<std::string_view, 3> selectableSalesOrderStatuses{"draft", "open", "cancelled"};
// SalesQuoteEntity
inline constexpr std::array<std::string_view, 7> salesQuoteStatuses{
    "draft", "sent", "accepted", "declined", "converted", "cancelled", "expired"};
// InvoiceEntity
inline constexpr std::array<std::string_view, 3> invoiceStatuses{"open", "paid", "void"};
// CustomerPaymentEntity
inline constexpr std::array<std::string_view, 6> paymentMethods{"cash", "card",  "mobile_money",
                                                                "bank", "other", "customer_credit"};
inline constexpr std::array<std::string_view, 2> paymentEvidenceSources{"internal", "manual_external"};
inline constexpr std::array<std::string_view, 4> paymentLifecycles{"recorded", "voided", "void_adjustment",
                                                                   "refunded"};
// PurchaseRequisitionEntity
inline constexpr std::array<std::string_view, 4> requisitionStatuses{"draft", "submitted", "ordered",
                                                                     "cancelled"};
// ReplenishmentCommandReceiptEntity
inline constexpr std::array<std::string_view, 5> replenishmentCommands{"save", "request", "revise", "cancel",
                                                                       "convert"};
// ExpenseEntity, ExpensePaymentEntity
inline constexpr std::array<std::string_view, 2> expenseStatuses{"posted", "reversed"};
inline constexpr std::array<std::string_view, 2> expenseSources{"backoffice", "pos"};
// PosApprovalRequestEntity
inline constexpr std::array<std::string_view, 3> approvalStatuses{"pending", "approved", "denied"};
// RestaurantOrderEntity
inline constexpr std::array<std::string_view, 3> restaurantChannels{"dine_in", "takeaway", "delivery"};
inline constexpr std::array<std::string_view, 3> restaurantPaymentStatuses{"unpaid", "paid",
                                                                           "pending_payment"};
inline constexpr std::array<std::string_view, 7> restaurantOrderStatuses{
    "open", "sent", "partially_ready", "ready", "served", "closed", "cancelled"};
// RestaurantKitchenItemEntity
inline constexpr std::array<std::string_view, 5> kitchenItemStatuses{"new", "preparing", "ready", "served",
                                                                     "cancelled"};
// RestaurantTableStateEntity
inline constexpr std::array<std::string_view, 3> tableServiceStatuses{"available", "needs_cleaning",
                                                                      "unavailable"};
// ReservationEntity
inline constexpr std::array<std::string_view, 5> reservationStatuses{"booked", "seated", "cancelled",
                                                                     "no_show", "completed"};
// PosShiftEntity
inline constexpr std::array<std::string_view, 2> shiftStatuses{"open", "closed"};
// DigitalReceiptDeliveryEntity; a sale has at most one delivery to an address
// in one of the busy states.
inline constexpr std::array<std::string_view, 4> receiptDeliveryStatuses{"queued", "sending", "sent",
                                                                         "failed"};
inline constexpr std::array<std::string_view, 3> receiptDeliveryBusyStatuses{"queued", "sending", "sent"};
// LoyaltyTransactionEntity
inline constexpr std::array<std::string_view, 3> loyaltyTransactionTypes{"earn", "redeem", "adjust"};

}  // namespace tovra::app::native::entity_values
