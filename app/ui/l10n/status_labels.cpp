#include "app/ui/l10n/status_labels.h"

#include <QRegularExpression>

#include "app/ui/l10n/label_map.h"

namespace tovra::app::ui {

namespace {

const LabelMap& statusMap() {
  static const LabelMap kMap = {
      {u"submitted", u"Submitted", u"Imetumwa"},
      {u"ordered", u"Ordered", u"Imeagizwa"},
      {u"active", u"Active", u"Inatumika"},
      {u"accepted", u"Accepted", u"Imekubaliwa"},
      {u"complete", u"Complete", u"Imekamilika"},
      {u"completed", u"Completed", u"Imekamilika"},
      {u"fulfilled", u"Fulfilled", u"Imekamilishwa"},
      {u"paid", u"Paid", u"Imelipwa"},
      {u"received", u"Received", u"Imepokelewa"},
      {u"returned", u"Returned", u"Imerudishwa"},
      {u"open", u"Open", u"Wazi"},
      {u"sent", u"Sent", u"Imetumwa"},
      {u"draft", u"Draft", u"Rasimu"},
      {u"cancelled", u"Cancelled", u"Imeghairiwa"},
      {u"canceled", u"Canceled", u"Imeghairiwa"},
      {u"pending", u"Pending", u"Inasubiri"},
      {u"approved", u"Approved", u"Imeidhinishwa"},
      {u"rejected", u"Rejected", u"Imekataliwa"},
      {u"pending payment", u"Pending Payment", u"Inasubiri malipo"},
      {u"partially paid", u"Partially Paid", u"Imelipwa kiasi"},
      {u"unpaid", u"Unpaid", u"Haijalipwa"},
      {u"overdue", u"Overdue", u"Imepitwa na muda"},
      {u"closed", u"Closed", u"Imefungwa"},
      {u"revoked", u"Revoked", u"Imebatilishwa"},
      {u"expired", u"Expired", u"Imeisha muda"},
      {u"available", u"Available", u"Inapatikana"},
      {u"assigned", u"Assigned", u"Imepangiwa"},
      {u"inactive", u"Inactive", u"Haitumiki"},
      {u"disabled", u"Disabled", u"Imezimwa"},
      {u"enabled", u"Enabled", u"Imewashwa"},
      {u"failed", u"Failed", u"Imeshindwa"},
      {u"processing", u"Processing", u"Inashughulikiwa"},
      {u"partial", u"Partial", u"Kiasi"},
      {u"unknown", u"Unknown", u"Haijulikani"},
      {u"suspended", u"Suspended", u"Imesimamishwa"},
      {u"refunded", u"Refunded", u"Imerejeshewa pesa"},
      {u"not assigned", u"Not Assigned", u"Haijapangiwa"},
      {u"online", u"Online", u"Mtandaoni"},
      {u"offline", u"Offline", u"Nje ya mtandao"},
      {u"never connected", u"Never connected", u"Haijawahi kuunganishwa"},
  };
  return kMap;
}

}  // namespace

QString statusLabel(const TovraLocalizations& catalogue, const QString& status) {
  static const QRegularExpression kSeparators(QStringLiteral("[_-]+"));
  QString key = status.trimmed().toLower();
  key.replace(kSeparators, QStringLiteral(" "));
  return statusMap().translate(catalogue, key, status);
}

}  // namespace tovra::app::ui
