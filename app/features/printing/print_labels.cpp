#include "app/features/printing/print_labels.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::features::printing {

using ui::LabelMap;

namespace {

// Rows: the English text as compared and its catalogue text. Upper-case
// column heads and lower-case stored status words of printed documents are
// rows of their own.
const LabelMap& printMap() {
  using L = ui::TovraLocalizations;
  static const LabelMap kMap = {
      {u"Account statement", &L::printAccountStatement},
      {u"Sales volume", &L::printSalesVolume},
      {u"Outstanding balances", &L::printOutstandingBalances},
      {u"Payment history", &L::printPaymentHistory},
      {u"Invoice history", &L::printInvoiceHistory},
      {u"Customer payment", &L::printCustomerPayment},
      {u"Supplier payment", &L::printSupplierPayment},
      {u"Total sales", &L::printTotalSales},
      {u"Total payments received", &L::printTotalPaymentsReceived},
      {u"Total outstanding balance", &L::printTotalOutstandingBalance},
      {u"Open invoice balance", &L::printOpenInvoiceBalance},
      {u"Documents", &L::printDocuments},
      {u"Total purchases", &L::printTotalPurchases},
      {u"Total payments made", &L::printTotalPaymentsMade},
      {u"Open purchase orders", &L::printOpenPurchaseOrders},
      {u"Return to supplier", &L::printReturnToSupplier},
      {u"Returns credited", &L::printReturnsCredited},
      {u"Supplier owes you", &L::printSupplierOwesYou},
      {u"Date", &L::printDate},
      {u"Status", &L::printStatus},
      {u"Bill to", &L::printBillTo},
      {u"Ship to", &L::printShipTo},
      {u"Terms", &L::printTerms},
      {u"Due date", &L::printDueDate},
      {u"Sales rep", &L::printSalesRep},
      {u"Reference", &L::printReference},
      {u"ITEM", &L::printHeadItem},
      {u"DESCRIPTION", &L::printHeadDescription},
      {u"QTY", &L::printHeadQty},
      {u"UNIT", &L::printHeadUnit},
      {u"TOTAL", &L::printHeadTotal},
      {u"NOTES", &L::printHeadNotes},
      {u"FROM", &L::printHeadFrom},
      {u"TO", &L::printHeadTo},
      {u"SHIP TO", &L::printHeadShipTo},
      {u"Sales order", &L::printSalesOrder},
      {u"Purchase order", &L::printPurchaseOrder},
      {u"Invoice", &L::printInvoice},
      {u"Sales quote", &L::printSalesQuote},
      {u"Customer", &L::printCustomer},
      {u"Supplier", &L::printSupplier},
      {u"Balance", &L::printBalance},
      {u"Quote total", &L::printQuoteTotal},
      {u"Sub-total", &L::printSubTotal},
      {u"Freight", &L::printFreight},
      {u"Tax", &L::printTax},
      {u"Order total", &L::printOrderTotal},
      {u"Paid", &L::printPaid},
      {u"draft", &L::printStateDraft},
      {u"open", &L::printStateOpen},
      {u"fulfilled", &L::printStateFulfilled},
      {u"partial", &L::printStatePartial},
      {u"cancelled", &L::printStateCancelled},
      {u"void", &L::printStateVoid},
      {u"sent", &L::printStateSent},
      {u"accepted", &L::printStateAccepted},
      {u"rejected", &L::printStateRejected},
      {u"unpaid", &L::printStateUnpaid},
      {u"partially_paid", &L::printStatePartiallyPaid},
      {u"overdue", &L::printStateOverdue},
      {u"Served by", &L::printServedBy},
      {u"Subtotal", &L::printSubtotal},
      {u"Total", &L::printTotal},
      {u"Receipt", &L::printReceipt},
      {u"Refund", &L::printRefund},
      {u"Change", &L::printChange},
      {u"Cash", &L::printCash},
      {u"Card", &L::printCard},
      {u"Mobile money", &L::printMobileMoney},
      {u"Tendered", &L::printTendered},
      {u"Sale", &L::printSale},
      {u"Copy", &L::printCopy},
      {u"Reprint", &L::printReprint},
      {u"Provider", &L::printProvider},
      {u"Verification", &L::printVerification},
      {u"Recorded manually — not provider verified", &L::printRecordedManuallyNotProviderVerified},
      {u"Booked", &L::printBooked},
      {u"Seated", &L::printSeated},
      {u"Completed", &L::printCompleted},
      {u"Cancelled", &L::printCancelled},
      {u"No-show", &L::printNoShow},
      {u"Draft saved", &L::printDraftSaved},
      {u"Submitted", &L::printSubmitted},
      {u"Lines revised", &L::printLinesRevised},
      {u"Purchase orders generated", &L::printPurchaseOrdersGenerated},
      {u"Dine in", &L::printDineIn},
      {u"Delivery", &L::printDelivery},
      {u"Takeaway", &L::printTakeaway},
      {u"Service", &L::printService},
      {u"Non stocked", &L::printNonStocked},
      {u"Out of stock", &L::printOutOfStock},
      {u"Full workspace access", &L::printFullWorkspaceAccess},
      {u"No features", &L::printNoFeatures},
      {u"This order was cancelled.", &L::printThisOrderWasCancelled},
      {u"Stock has already left the shelf against this order.", &L::printStockHasAlreadyLeftTheShelf},
      {u"Goods have been returned against this order.", &L::printGoodsHaveBeenReturnedAgainstThis},
      {u"This order has been invoiced.", &L::printThisOrderHasBeenInvoiced},
      {u"The customer has paid against this order.", &L::printTheCustomerHasPaidAgainstThis},
      {u"This order has already been dispatched.", &L::printThisOrderHasAlreadyBeenDispatched},
      {u"That order is not in this workspace.", &L::printThatOrderIsNotInThis},
      {u"This order can no longer be reverted.", &L::printThisOrderCanNoLongerBe},
      {u"Bank", &L::printBank},
      {u"Other", &L::printOther},
      {u"Cash payments", &L::printCashPayments},
      {u"Card payments", &L::printCardPayments},
      {u"Bank transfer", &L::printBankTransfer},
      {u"Custom", &L::printCustom},
      {u"Till", &L::printTill},
      {u"Back office", &L::printBackOffice},
      {u"Open", &L::printOpen},
      {u"Unpaid", &L::printUnpaid},
      {u"Fulfilled", &L::printFulfilled},
      {u"In flight", &L::printInFlight},
      {u"Received", &L::printReceived},
      {u"over 90 days late", &L::printAgingOver90DaysLate},
      {u"61–90 days late", &L::printAging61To90DaysLate},
      {u"31–60 days late", &L::printAging31To60DaysLate},
      {u"1–30 days late", &L::printAging1To30DaysLate},
  };
  return kMap;
}

}  // namespace

QString printLabel(const ui::TovraLocalizations& catalogue, const QString& text) {
  return printMap().translate(catalogue, text, text);
}

std::function<QString(const QString&)> printLabelFunction(
    std::shared_ptr<const ui::TovraLocalizations> catalogue) {
  return [catalogue = std::move(catalogue)](const QString& text) { return printLabel(*catalogue, text); };
}

}  // namespace tovra::app::features::printing
