#include "app/features/online_orders/online_order_alerts.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/main_window.h"

namespace tovra::app::features::online_orders {

namespace {

constexpr const char* kNoticeName = "onlineOrder.notice";

// The toast width and margins of the app's floating notices.
void place(QWidget* notice, QWidget* host) {
  const int margin = host->width() > 392 ? (host->width() - 360) / 2 : 16;
  notice->setFixedWidth(std::max(120, host->width() - 2 * margin));
  notice->adjustSize();
  notice->move(margin, host->height() - notice->height() - 16);
}

}  // namespace

std::optional<OnlineOrderAlert> OnlineOrderAlerts::build(shell::Ref&) {
  return std::nullopt;  // no online order rows are scanned yet
}

shell::NotifierProvider<OnlineOrderAlerts, std::optional<OnlineOrderAlert>> onlineOrderAlertProvider(
    "onlineOrderAlertProvider");

// No system notifications are shown yet, so nothing is ever tapped.
shell::StreamProvider<QString> onlineOrderTapsProvider("onlineOrderTapsProvider",
                                                       [](shell::Ref&, shell::StreamSink<QString>)
                                                           -> QCoro::Task<void> { co_return; });

std::optional<QString> OnlineOrderFocus::build(shell::Ref&) { return std::nullopt; }

void OnlineOrderFocus::set(std::optional<QString> orderId) { setState(std::move(orderId)); }

shell::NotifierProvider<OnlineOrderFocus, std::optional<QString>> onlineOrderFocusProvider(
    "onlineOrderFocusProvider");

OnlineOrderNoticeText onlineOrderNoticeText(const OnlineOrderAlert& alert,
                                            const ui::TovraLocalizations& catalogue) {
  if (alert.count <= 1) return {catalogue.onlineOrderNew(alert.number), alert.customer};
  return {catalogue.onlineOrdersNew(alert.count), std::nullopt};
}

QWidget* showOnlineOrderNotice(QWidget* context, shell::ProviderContainer& container,
                               const OnlineOrderAlert& alert,
                               std::function<void(const QString& pageId)> openPage, int milliseconds) {
  QWidget* host = context != nullptr ? context->window() : nullptr;
  if (host == nullptr) return nullptr;
  for (QWidget* shown : host->findChildren<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly)) shown->close();

  const auto catalogue = ui::l10n(context);
  const OnlineOrderNoticeText text = onlineOrderNoticeText(alert, *catalogue);
  auto* notice = new QFrame(host);
  notice->setObjectName(kNoticeName);
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->setAutoFillBackground(true);
  notice->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(notice);
  row->setContentsMargins(12, 8, 8, 8);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto* title = new QLabel(text.text, notice);
  title->setObjectName("onlineOrder.notice.text");
  lines->addWidget(title);
  if (text.secondLine && !text.secondLine->isEmpty()) {
    auto* second = new QLabel(*text.secondLine, notice);
    second->setObjectName("onlineOrder.notice.secondLine");
    lines->addWidget(second);
  }
  row->addLayout(lines, 1);
  auto* open = new QPushButton(catalogue->onlineOrderOpen(), notice);
  open->setObjectName("onlineOrder.notice.open");
  row->addWidget(open);

  std::weak_ptr<bool> alive = container.aliveFlag();
  QObject::connect(open, &QPushButton::clicked, notice,
                   [notice, &container, alive, orderId = alert.orderId, openPage = std::move(openPage)] {
                     notice->close();
                     if (auto a = alive.lock(); !a || !*a) return;
                     container.notifier(onlineOrderFocusProvider)->set(orderId);
                     if (openPage) openPage(QStringLiteral("online-orders"));
                   });
  place(notice, host);
  notice->raise();
  notice->show();
  QTimer::singleShot(milliseconds, notice, &QWidget::close);
  return notice;
}

void bringAppToFront(QWidget* context) {
  try {
    auto* window = context != nullptr ? qobject_cast<shell::MainWindow*>(context->window()) : nullptr;
    if (window == nullptr) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if ((window = qobject_cast<shell::MainWindow*>(top)) != nullptr) break;
      }
    }
    if (window != nullptr) {
      window->bringToFront();
    } else {
      shell::requestShowMainWindow();
    }
  } catch (...) {
    // Raising the window is a courtesy; the caller's work goes on.
  }
}

}  // namespace tovra::app::features::online_orders
