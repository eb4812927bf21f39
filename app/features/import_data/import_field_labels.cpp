#include "app/features/import_data/import_field_labels.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::features::import_data {

using ui::LabelMap;

namespace {

const LabelMap& importMap() {
  using L = ui::TovraLocalizations;
  static const LabelMap kMap = {
      {u"Address", &L::importLabelAddress},
      {u"Adjustment date.", &L::importLabelAdjustmentDate},
      {u"Amount already paid.", &L::importLabelAmountAlreadyPaid},
      {u"Balance", &L::importLabelBalance},
      {u"Billing address", &L::importLabelBillingAddress},
      {u"Billing address text.", &L::importLabelBillingAddressText},
      {u"Category", &L::importLabelCategory},
      {u"Contact", &L::importLabelContact},
      {u"Cost for valuation.", &L::importLabelCostForValuation},
      {u"Credit limit", &L::importLabelCreditLimit},
      {u"Customer", &L::importLabelCustomer},
      {u"Customer credit limit.", &L::importLabelCustomerCreditLimit},
      {u"Customer name.", &L::importLabelCustomerName},
      {u"Date", &L::importLabelDate},
      {u"Default purchase cost.", &L::importLabelDefaultPurchaseCost},
      {u"Default sale price.", &L::importLabelDefaultSalePrice},
      {u"Default selling unit.", &L::importLabelDefaultSellingUnit},
      {u"Description", &L::importLabelDescription},
      {u"Email", &L::importLabelEmail},
      {u"Existing customer name, email, or ID.", &L::importLabelExistingCustomerNameEmailOrId},
      {u"Existing product SKU.", &L::importLabelExistingProductSku},
      {u"Existing product SKU. Optional when a total is mapped for migration orders.",
       &L::importLabelExistingProductSkuOptionalWhenA},
      {u"Existing supplier name, email, or ID.", &L::importLabelExistingSupplierNameEmailOrId},
      {u"Expected date", &L::importLabelExpectedDate},
      {u"Expected receipt date.", &L::importLabelExpectedReceiptDate},
      {u"Initial stock quantity.", &L::importLabelInitialStockQuantity},
      {u"Line description.", &L::importLabelLineDescription},
      {u"Location", &L::importLabelLocation},
      {u"Longer item details.", &L::importLabelLongerItemDetails},
      {u"Low stock threshold.", &L::importLabelLowStockThreshold},
      {u"Movement note.", &L::importLabelMovementNote},
      {u"Name", &L::importLabelName},
      {u"Note", &L::importLabelNote},
      {u"On hand", &L::importLabelOnHand},
      {u"Opening balance.", &L::importLabelOpeningBalance},
      {u"Opening supplier balance.", &L::importLabelOpeningSupplierBalance},
      {u"Order date.", &L::importLabelOrderDate},
      {u"Order notes.", &L::importLabelOrderNotes},
      {u"Order number", &L::importLabelOrderNumber},
      {u"Order or line total used when no item can be matched.", &L::importLabelOrderOrLineTotalUsedWhen},
      {u"Ordered quantity. Defaults to 1 for migration total rows.",
       &L::importLabelOrderedQuantityDefaultsTo1For},
      {u"Outstanding", &L::importLabelOutstanding},
      {u"Paid", &L::importLabelPaid},
      {u"Payment terms.", &L::importLabelPaymentTerms},
      {u"Phone", &L::importLabelPhone},
      {u"Primary contact person.", &L::importLabelPrimaryContactPerson},
      {u"Primary email address.", &L::importLabelPrimaryEmailAddress},
      {u"Primary phone number.", &L::importLabelPrimaryPhoneNumber},
      {u"Product category.", &L::importLabelProductCategory},
      {u"Product display name.", &L::importLabelProductDisplayName},
      {u"Purchase cost per unit.", &L::importLabelPurchaseCostPerUnit},
      {u"Purchase order number.", &L::importLabelPurchaseOrderNumber},
      {u"Quantity", &L::importLabelQuantity},
      {u"Quantity already received.", &L::importLabelQuantityAlreadyReceived},
      {u"Quantity to adjust. Negative values follow the inventory stock policy.",
       &L::importLabelQuantityToAdjustNegativeValuesFollow},
      {u"Received", &L::importLabelReceived},
      {u"Remarks", &L::importLabelRemarks},
      {u"Reorder point", &L::importLabelReorderPoint},
      {u"SKU", &L::importLabelSku},
      {u"Sale price per unit.", &L::importLabelSalePricePerUnit},
      {u"Sales order number.", &L::importLabelSalesOrderNumber},
      {u"Sales rep", &L::importLabelSalesRep},
      {u"Sales representative.", &L::importLabelSalesRepresentative},
      {u"Status", &L::importLabelStatus},
      {u"Stock location.", &L::importLabelStockLocation},
      {u"Supplier", &L::importLabelSupplier},
      {u"Supplier address.", &L::importLabelSupplierAddress},
      {u"Supplier name.", &L::importLabelSupplierName},
      {u"Terms", &L::importLabelTerms},
      {u"Total", &L::importLabelTotal},
      {u"Unique product code.", &L::importLabelUniqueProductCode},
      {u"Unit", &L::importLabelUnit},
      {u"Unit cost", &L::importLabelUnitCost},
      {u"Unit price", &L::importLabelUnitPrice},
      {u"customers", &L::importLabelCustomers},
      {u"customers created", &L::importLabelCustomersCreated},
      {u"draft, open, fulfilled, or cancelled.", &L::importLabelDraftOpenFulfilledOrCancelled},
      {u"draft, sent, partial, received, or cancelled.", &L::importLabelDraftSentPartialReceivedOrCancelled},
      {u"new purchase orders", &L::importLabelNewPurchaseOrders},
      {u"new sales orders", &L::importLabelNewSalesOrders},
      {u"placeholder products created", &L::importLabelPlaceholderProductsCreated},
      {u"products", &L::importLabelProducts},
      {u"stock movements", &L::importLabelStockMovements},
      {u"suppliers", &L::importLabelSuppliers},
      {u"updated purchase orders", &L::importLabelUpdatedPurchaseOrders},
      {u"updated sales orders", &L::importLabelUpdatedSalesOrders},
  };
  return kMap;
}

}  // namespace

QString importFieldLabel(const ui::TovraLocalizations& catalogue, const QString& text) {
  if (ui::isEnglishLocale(catalogue)) return text;
  return importMap().translate(catalogue, text, text);
}

}  // namespace tovra::app::features::import_data
