#include "app/features/printing/print_labels.h"

#include "app/ui/l10n/label_map.h"

namespace tovra::app::features::printing {

using ui::LabelMap;

namespace {

// Rows: the English text as compared, the English text shown, the Swahili.
// Upper-case column heads and lower-case stored status words of printed
// documents are rows of their own.
const LabelMap& printMap() {
  static const LabelMap kMap = {
      {u"Account statement", u"Account statement", u"Taarifa ya akaunti"},
      {u"Sales volume", u"Sales volume", u"Kiasi cha mauzo"},
      {u"Outstanding balances", u"Outstanding balances", u"Salio zinazodaiwa"},
      {u"Payment history", u"Payment history", u"Historia ya malipo"},
      {u"Invoice history", u"Invoice history", u"Historia ya ankara"},
      {u"Customer payment", u"Customer payment", u"Malipo ya mteja"},
      {u"Supplier payment", u"Supplier payment", u"Malipo kwa msambazaji"},
      {u"Total sales", u"Total sales", u"Jumla ya mauzo"},
      {u"Total payments received", u"Total payments received", u"Jumla ya malipo yaliyopokelewa"},
      {u"Total outstanding balance", u"Total outstanding balance", u"Jumla ya salio linalodaiwa"},
      {u"Open invoice balance", u"Open invoice balance", u"Salio la ankara zilizo wazi"},
      {u"Documents", u"Documents", u"Nyaraka"},
      {u"Total purchases", u"Total purchases", u"Jumla ya manunuzi"},
      {u"Total payments made", u"Total payments made", u"Jumla ya malipo yaliyofanywa"},
      {u"Open purchase orders", u"Open purchase orders", u"Oda za ununuzi zilizo wazi"},
      {u"Return to supplier", u"Return to supplier", u"Rudisha kwa msambazaji"},
      {u"Returns credited", u"Returns credited", u"Marejesho yaliyowekwa kwenye salio"},
      {u"Supplier owes you", u"Supplier owes you", u"Msambazaji anakudai"},
      {u"Date", u"Date", u"Tarehe"},
      {u"Status", u"Status", u"Hali"},
      {u"Bill to", u"Bill to", u"Bili kwa"},
      {u"Ship to", u"Ship to", u"Safirisha kwa"},
      {u"Terms", u"Terms", u"Masharti"},
      {u"Due date", u"Due date", u"Tarehe ya mwisho ya malipo"},
      {u"Sales rep", u"Sales rep", u"Muuzaji"},
      {u"Reference", u"Reference", u"Kumbukumbu"},
      {u"ITEM", u"ITEM", u"BIDHAA"},
      {u"DESCRIPTION", u"DESCRIPTION", u"MAELEZO"},
      {u"QTY", u"QTY", u"IDADI"},
      {u"UNIT", u"UNIT", u"KIPIMO"},
      {u"TOTAL", u"TOTAL", u"JUMLA"},
      {u"NOTES", u"NOTES", u"MAELEZO"},
      {u"FROM", u"FROM", u"KUTOKA"},
      {u"TO", u"TO", u"KWA"},
      {u"SHIP TO", u"SHIP TO", u"SAFIRISHA KWA"},
      {u"Sales order", u"Sales order", u"Oda ya mauzo"},
      {u"Purchase order", u"Purchase order", u"Oda ya ununuzi"},
      {u"Invoice", u"Invoice", u"Ankara"},
      {u"Sales quote", u"Sales quote", u"Nukuu ya mauzo"},
      {u"Customer", u"Customer", u"Mteja"},
      {u"Supplier", u"Supplier", u"Msambazaji"},
      {u"Balance", u"Balance", u"Salio"},
      {u"Quote total", u"Quote total", u"Jumla ya nukuu"},
      {u"Sub-total", u"Sub-total", u"Jumla ndogo"},
      {u"Freight", u"Freight", u"Usafirishaji"},
      {u"Tax", u"Tax", u"Kodi"},
      {u"Order total", u"Order total", u"Jumla ya oda"},
      {u"Paid", u"Paid", u"Imelipwa"},
      {u"draft", u"draft", u"rasimu"},
      {u"open", u"open", u"wazi"},
      {u"fulfilled", u"fulfilled", u"imetimizwa"},
      {u"partial", u"partial", u"kiasi"},
      {u"cancelled", u"cancelled", u"imeghairiwa"},
      {u"void", u"void", u"imebatilishwa"},
      {u"sent", u"sent", u"imetumwa"},
      {u"accepted", u"accepted", u"imekubaliwa"},
      {u"rejected", u"rejected", u"imekataliwa"},
      {u"unpaid", u"unpaid", u"haijalipwa"},
      {u"partially_paid", u"partially_paid", u"imelipwa kiasi"},
      {u"overdue", u"overdue", u"imepitwa na muda"},
      {u"Served by", u"Served by", u"Alihudumiwa na"},
      {u"Subtotal", u"Subtotal", u"Jumla ndogo"},
      {u"Total", u"Total", u"Jumla"},
      {u"Receipt", u"Receipt", u"Risiti"},
      {u"Refund", u"Refund", u"Marejesho ya pesa"},
      {u"Change", u"Change", u"Chenji"},
      {u"Cash", u"Cash", u"Pesa taslimu"},
      {u"Card", u"Card", u"Kadi"},
      {u"Mobile money", u"Mobile money", u"Pesa kwa simu"},
      {u"Tendered", u"Tendered", u"Kilichotolewa"},
      {u"Sale", u"Sale", u"Uuzaji"},
      {u"Copy", u"Copy", u"Nakala"},
      {u"Reprint", u"Reprint", u"Chapisha tena"},
      {u"Provider", u"Provider", u"Mtoa huduma"},
      {u"Verification", u"Verification", u"Uthibitisho"},
      {u"Recorded manually — not provider verified", u"Recorded manually — not provider verified",
       u"Imerekodiwa kwa mkono — haijathibitishwa na mtoa huduma"},
      {u"Booked", u"Booked", u"Imehifadhiwa"},
      {u"Seated", u"Seated", u"Ameketi"},
      {u"Completed", u"Completed", u"Imekamilika"},
      {u"Cancelled", u"Cancelled", u"Imeghairiwa"},
      {u"No-show", u"No-show", u"Hakufika"},
      {u"Draft saved", u"Draft saved", u"Rasimu imehifadhiwa"},
      {u"Submitted", u"Submitted", u"Imewasilishwa"},
      {u"Lines revised", u"Lines revised", u"Mistari imerekebishwa"},
      {u"Purchase orders generated", u"Purchase orders generated", u"Oda za ununuzi zimetengenezwa"},
      {u"Dine in", u"Dine in", u"Kula hapa"},
      {u"Delivery", u"Delivery", u"Usafirishaji"},
      {u"Takeaway", u"Takeaway", u"Kuchukua"},
      {u"Service", u"Service", u"Huduma"},
      {u"Non stocked", u"Non stocked", u"Haihifadhiwi stoku"},
      {u"Out of stock", u"Out of stock", u"Imeisha stoku"},
      {u"Full workspace access", u"Full workspace access", u"Ufikiaji kamili wa eneo la kazi"},
      {u"No features", u"No features", u"Hakuna vipengele"},
      {u"This order was cancelled.", u"This order was cancelled.", u"Oda hii ilighairiwa."},
      {u"Stock has already left the shelf against this order.",
       u"Stock has already left the shelf against this order.", u"Stoku tayari imetoka rafuni kwa oda hii."},
      {u"Goods have been returned against this order.", u"Goods have been returned against this order.",
       u"Bidhaa zimerudishwa kwa oda hii."},
      {u"This order has been invoiced.", u"This order has been invoiced.", u"Oda hii imetolewa ankara."},
      {u"The customer has paid against this order.", u"The customer has paid against this order.",
       u"Mteja amelipa kwa oda hii."},
      {u"This order has already been dispatched.", u"This order has already been dispatched.",
       u"Oda hii tayari imetumwa."},
      {u"That order is not in this workspace.", u"That order is not in this workspace.",
       u"Oda hiyo haipo katika eneo hili la kazi."},
      {u"This order can no longer be reverted.", u"This order can no longer be reverted.",
       u"Oda hii haiwezi kurudishwa nyuma tena."},
      {u"Bank", u"Bank", u"Benki"},
      {u"Other", u"Other", u"Nyingine"},
      {u"Cash payments", u"Cash payments", u"Malipo ya pesa taslimu"},
      {u"Card payments", u"Card payments", u"Malipo ya kadi"},
      {u"Bank transfer", u"Bank transfer", u"Uhamisho wa benki"},
      {u"Custom", u"Custom", u"Maalum"},
      {u"Till", u"Till", u"Kaunta"},
      {u"Back office", u"Back office", u"Ofisi ya nyuma"},
      {u"Open", u"Open", u"Wazi"},
      {u"Unpaid", u"Unpaid", u"Haijalipwa"},
      {u"Fulfilled", u"Fulfilled", u"Imekamilishwa"},
      {u"In flight", u"In flight", u"Njiani"},
      {u"Received", u"Received", u"Imepokelewa"},
      {u"over 90 days late", u"over 90 days late", u"imechelewa zaidi ya siku 90"},
      {u"61–90 days late", u"61–90 days late", u"imechelewa siku 61–90"},
      {u"31–60 days late", u"31–60 days late", u"imechelewa siku 31–60"},
      {u"1–30 days late", u"1–30 days late", u"imechelewa siku 1–30"},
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
