#include "app/features/pos/digital_receipts.h"

#include <QDateTime>
#include <QWidget>

#include "app/shell/l10n/app_locale.h"
#include "app/shell/providers_records.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::features::pos {

QCoro::Task<std::optional<std::string>> DigitalReceiptController::retry(
    native::DigitalReceiptDeliveryEntity delivery) {
  if (delivery.status != "failed") co_return std::string(kOnlyFailedReceipts);
  auto repository = co_await container_->future(shell::digitalReceiptDeliveriesRepositoryProvider);
  const std::optional<native::DigitalReceiptDeliveryEntity> stored = co_await repository.byId(delivery.id);
  if (!stored || stored->deletedAt) co_return std::string(kReceiptDeliveryGone);
  // The stored row, so that nothing written since the list was read is lost.
  native::DigitalReceiptDeliveryEntity::Changes changes;
  changes.status = std::string("queued");
  changes.updatedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  changes.version = stored->version + 1;
  changes.lastError = std::optional<std::string>();
  changes.nextAttemptAt = std::optional<std::string>();
  co_await repository.save(stored->copyWith(changes));
  co_return std::nullopt;
}

QString receiptQueuedAgainText(shell::ProviderContainer& container) {
  return container.read(shell::appLocaleProvider).localizations()->posReceiptQueuedAgain();
}

QCoro::Task<void> retryDigitalReceipt(shell::ProviderContainer& container,
                                      native::DigitalReceiptDeliveryEntity delivery, QPointer<QWidget> rowView) {
  DigitalReceiptController controller(container);
  const std::optional<std::string> message = co_await controller.retry(std::move(delivery));
  if (rowView.isNull()) co_return;
  ui::showTovraMessage(rowView, message ? QString::fromStdString(*message) : receiptQueuedAgainText(container));
}

}  // namespace tovra::app::features::pos
