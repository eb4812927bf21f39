#include "app/ui/l10n/status_labels.h"

#include <QRegularExpression>

#include "app/ui/l10n/label_map.h"

namespace tovra::app::ui {

namespace {

const LabelMap& statusMap() {
  using L = TovraLocalizations;
  static const LabelMap kMap = {
      {u"submitted", &L::statusLabelSubmitted},
      {u"ordered", &L::statusLabelOrdered},
      {u"active", &L::statusLabelActive},
      {u"accepted", &L::statusLabelAccepted},
      {u"complete", &L::statusLabelComplete},
      {u"completed", &L::statusLabelCompleted},
      {u"fulfilled", &L::statusLabelFulfilled},
      {u"paid", &L::statusLabelPaid},
      {u"received", &L::statusLabelReceived},
      {u"returned", &L::statusLabelReturned},
      {u"open", &L::statusLabelOpen},
      {u"sent", &L::statusLabelSent},
      {u"draft", &L::statusLabelDraft},
      {u"cancelled", &L::statusLabelCancelled},
      {u"canceled", &L::statusLabelCanceled},
      {u"pending", &L::statusLabelPending},
      {u"approved", &L::statusLabelApproved},
      {u"rejected", &L::statusLabelRejected},
      {u"pending payment", &L::statusLabelPendingPayment},
      {u"partially paid", &L::statusLabelPartiallyPaid},
      {u"unpaid", &L::statusLabelUnpaid},
      {u"overdue", &L::statusLabelOverdue},
      {u"closed", &L::statusLabelClosed},
      {u"revoked", &L::statusLabelRevoked},
      {u"expired", &L::statusLabelExpired},
      {u"available", &L::statusLabelAvailable},
      {u"assigned", &L::statusLabelAssigned},
      {u"inactive", &L::statusLabelInactive},
      {u"disabled", &L::statusLabelDisabled},
      {u"enabled", &L::statusLabelEnabled},
      {u"failed", &L::statusLabelFailed},
      {u"processing", &L::statusLabelProcessing},
      {u"partial", &L::statusLabelPartial},
      {u"unknown", &L::statusLabelUnknown},
      {u"suspended", &L::statusLabelSuspended},
      {u"refunded", &L::statusLabelRefunded},
      {u"not assigned", &L::statusLabelNotAssigned},
      {u"online", &L::statusLabelOnline},
      {u"offline", &L::statusLabelOffline},
      {u"never connected", &L::statusLabelNeverConnected},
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
