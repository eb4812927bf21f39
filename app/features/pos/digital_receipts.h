#pragma once
// Digital receipts that could not be sent: putting a failed delivery back in
// the queue, and the outbox's Retry action around it.
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "app/native/entities/entities.g.h"
#include "app/shell/providers_core.h"

class QWidget;

namespace tovra::app::features::pos {

inline constexpr const char* kOnlyFailedReceipts = "Only failed receipts need retrying.";
inline constexpr const char* kReceiptDeliveryGone = "That receipt delivery is no longer available.";

class DigitalReceiptController {
 public:
  explicit DigitalReceiptController(shell::ProviderContainer& container) : container_(&container) {}

  // Queues a failed delivery again: saves the stored row with status
  // "queued", the update time now (UTC, ISO-8601), the version raised by one
  // and no last error or next attempt time, and answers none. Answers a short
  // message instead, writing nothing, when the delivery is not failed or is
  // no longer there (missing or deleted). A failed save reaches the caller.
  QCoro::Task<std::optional<std::string>> retry(native::DigitalReceiptDeliveryEntity delivery);

 private:
  shell::ProviderContainer* container_;
};

// The text shown after a successful retry in the app's language.
QString receiptQueuedAgainText(shell::ProviderContainer& container);

// The outbox's Retry action for one delivery row: runs the retry and, while
// the row's view is still there, shows the controller's message or the
// success text as a toast. A failed save reaches the caller.
QCoro::Task<void> retryDigitalReceipt(shell::ProviderContainer& container,
                                      native::DigitalReceiptDeliveryEntity delivery, QPointer<QWidget> rowView);

}  // namespace tovra::app::features::pos
