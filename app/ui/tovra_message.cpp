#include "app/ui/tovra_message.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace tovra::app::ui {

QWidget* showTovraMessage(QWidget* context, const QString& text, int milliseconds) {
  QWidget* host = context != nullptr ? context->window() : nullptr;
  auto* toast = new QLabel(text, host);
  toast->setObjectName("tovra.toast");
  toast->setAttribute(Qt::WA_DeleteOnClose);
  toast->setAttribute(Qt::WA_TransparentForMouseEvents);
  toast->setWordWrap(true);
  toast->setMargin(12);
  toast->setAutoFillBackground(true);
  toast->adjustSize();
  if (host != nullptr) {
    const int width = std::min(toast->sizeHint().width(), std::max(120, host->width() - 32));
    toast->setFixedWidth(width);
    toast->adjustSize();
    toast->move((host->width() - toast->width()) / 2, host->height() - toast->height() - 24);
  }
  toast->raise();
  toast->show();
  QTimer::singleShot(milliseconds, toast, &QWidget::close);
  return toast;
}

}  // namespace tovra::app::ui
