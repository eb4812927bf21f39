#include "app/features/import_data/import_field_labels.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::features::import_data {

using ui::LabelMap;

namespace {

// Rows: the English text as compared, the English text shown, the Swahili.
const LabelMap& importMap() {
  static const LabelMap kMap = {
      {u"Address", u"Address", u"Anwani"},
      {u"Adjustment date.", u"Adjustment date.", u"Tarehe ya marekebisho."},
      {u"Amount already paid.", u"Amount already paid.", u"Kiasi kilichokwisha kulipwa."},
      {u"Balance", u"Balance", u"Salio"},
      {u"Billing address", u"Billing address", u"Anwani ya bili"},
      {u"Billing address text.", u"Billing address text.", u"Maandishi ya anwani ya bili."},
      {u"Category", u"Category", u"Aina"},
      {u"Contact", u"Contact", u"Mtu wa mawasiliano"},
      {u"Cost for valuation.", u"Cost for valuation.", u"Gharama ya kuthaminisha."},
      {u"Credit limit", u"Credit limit", u"Kikomo cha mkopo"},
      {u"Customer", u"Customer", u"Mteja"},
      {u"Customer credit limit.", u"Customer credit limit.", u"Kikomo cha mkopo cha mteja."},
      {u"Customer name.", u"Customer name.", u"Jina la mteja."},
      {u"Date", u"Date", u"Tarehe"},
      {u"Default purchase cost.", u"Default purchase cost.", u"Gharama ya kawaida ya ununuzi."},
      {u"Default sale price.", u"Default sale price.", u"Bei ya kawaida ya kuuza."},
      {u"Default selling unit.", u"Default selling unit.", u"Kipimo cha kawaida cha kuuza."},
      {u"Description", u"Description", u"Maelezo"},
      {u"Email", u"Email", u"Barua pepe"},
      {u"Existing customer name, email, or ID.", u"Existing customer name, email, or ID.",
       u"Jina, barua pepe au kitambulisho cha mteja aliyepo."},
      {u"Existing product SKU.", u"Existing product SKU.", u"SKU ya bidhaa iliyopo."},
      {u"Existing product SKU. Optional when a total is mapped for migration orders.",
       u"Existing product SKU. Optional when a total is mapped for migration orders.",
       u"SKU ya bidhaa iliyopo. Si lazima jumla ikiwa imepangwa kwa oda za kuhamisha."},
      {u"Existing supplier name, email, or ID.", u"Existing supplier name, email, or ID.",
       u"Jina, barua pepe au kitambulisho cha msambazaji aliyepo."},
      {u"Expected date", u"Expected date", u"Tarehe inayotarajiwa"},
      {u"Expected receipt date.", u"Expected receipt date.", u"Tarehe ya kupokea inayotarajiwa."},
      {u"Initial stock quantity.", u"Initial stock quantity.", u"Idadi ya stoku ya mwanzo."},
      {u"Line description.", u"Line description.", u"Maelezo ya mstari."},
      {u"Location", u"Location", u"Eneo"},
      {u"Longer item details.", u"Longer item details.", u"Maelezo marefu ya bidhaa."},
      {u"Low stock threshold.", u"Low stock threshold.", u"Kiwango cha stoku ndogo."},
      {u"Movement note.", u"Movement note.", u"Maelezo ya mwendo."},
      {u"Name", u"Name", u"Jina"},
      {u"Note", u"Note", u"Maelezo"},
      {u"On hand", u"On hand", u"Zilizopo"},
      {u"Opening balance.", u"Opening balance.", u"Salio la mwanzo."},
      {u"Opening supplier balance.", u"Opening supplier balance.", u"Salio la mwanzo la msambazaji."},
      {u"Order date.", u"Order date.", u"Tarehe ya oda."},
      {u"Order notes.", u"Order notes.", u"Maelezo ya oda."},
      {u"Order number", u"Order number", u"Namba ya oda"},
      {u"Order or line total used when no item can be matched.",
       u"Order or line total used when no item can be matched.",
       u"Jumla ya oda au mstari inayotumika bidhaa isipolingana."},
      {u"Ordered quantity. Defaults to 1 for migration total rows.",
       u"Ordered quantity. Defaults to 1 for migration total rows.",
       u"Idadi iliyoagizwa. Huwa 1 kwa safu za jumla za kuhamisha."},
      {u"Outstanding", u"Outstanding", u"Inayodaiwa"},
      {u"Paid", u"Paid", u"Imelipwa"},
      {u"Payment terms.", u"Payment terms.", u"Masharti ya malipo."},
      {u"Phone", u"Phone", u"Simu"},
      {u"Primary contact person.", u"Primary contact person.", u"Mtu mkuu wa mawasiliano."},
      {u"Primary email address.", u"Primary email address.", u"Barua pepe kuu."},
      {u"Primary phone number.", u"Primary phone number.", u"Namba kuu ya simu."},
      {u"Product category.", u"Product category.", u"Aina ya bidhaa."},
      {u"Product display name.", u"Product display name.", u"Jina la bidhaa linaloonyeshwa."},
      {u"Purchase cost per unit.", u"Purchase cost per unit.", u"Gharama ya ununuzi kwa kipimo."},
      {u"Purchase order number.", u"Purchase order number.", u"Namba ya oda ya ununuzi."},
      {u"Quantity", u"Quantity", u"Idadi"},
      {u"Quantity already received.", u"Quantity already received.", u"Idadi iliyokwisha pokelewa."},
      {u"Quantity to adjust. Negative values follow the inventory stock policy.",
       u"Quantity to adjust. Negative values follow the inventory stock policy.",
       u"Idadi ya kurekebisha. Thamani hasi hufuata sera ya stoku."},
      {u"Received", u"Received", u"Imepokelewa"},
      {u"Remarks", u"Remarks", u"Maelezo"},
      {u"Reorder point", u"Reorder point", u"Kiwango cha kuagiza tena"},
      {u"SKU", u"SKU", u"SKU"},
      {u"Sale price per unit.", u"Sale price per unit.", u"Bei ya kuuza kwa kipimo."},
      {u"Sales order number.", u"Sales order number.", u"Namba ya oda ya mauzo."},
      {u"Sales rep", u"Sales rep", u"Muuzaji"},
      {u"Sales representative.", u"Sales representative.", u"Mwakilishi wa mauzo."},
      {u"Status", u"Status", u"Hali"},
      {u"Stock location.", u"Stock location.", u"Eneo la stoku."},
      {u"Supplier", u"Supplier", u"Msambazaji"},
      {u"Supplier address.", u"Supplier address.", u"Anwani ya msambazaji."},
      {u"Supplier name.", u"Supplier name.", u"Jina la msambazaji."},
      {u"Terms", u"Terms", u"Masharti"},
      {u"Total", u"Total", u"Jumla"},
      {u"Unique product code.", u"Unique product code.", u"Msimbo wa kipekee wa bidhaa."},
      {u"Unit", u"Unit", u"Kipimo"},
      {u"Unit cost", u"Unit cost", u"Gharama ya kipimo"},
      {u"Unit price", u"Unit price", u"Bei ya kipimo"},
      {u"customers", u"customers", u"wateja"},
      {u"customers created", u"customers created", u"wateja walioundwa"},
      {u"draft, open, fulfilled, or cancelled.", u"draft, open, fulfilled, or cancelled.",
       u"Tumia draft, open, fulfilled, au cancelled."},
      {u"draft, sent, partial, received, or cancelled.", u"draft, sent, partial, received, or cancelled.",
       u"Tumia draft, sent, partial, received, au cancelled."},
      {u"new purchase orders", u"new purchase orders", u"oda mpya za ununuzi"},
      {u"new sales orders", u"new sales orders", u"oda mpya za mauzo"},
      {u"placeholder products created", u"placeholder products created", u"bidhaa za muda zilizoundwa"},
      {u"products", u"products", u"bidhaa"},
      {u"stock movements", u"stock movements", u"mienendo ya stoku"},
      {u"suppliers", u"suppliers", u"wasambazaji"},
      {u"updated purchase orders", u"updated purchase orders", u"oda za ununuzi zilizosasishwa"},
      {u"updated sales orders", u"updated sales orders", u"oda za mauzo zilizosasishwa"},
  };
  return kMap;
}

}  // namespace

QString importFieldLabel(const ui::TovraLocalizations& catalogue, const QString& text) {
  if (ui::isEnglishLocale(catalogue)) return text;
  return importMap().translate(catalogue, text, text);
}

}  // namespace tovra::app::features::import_data
