#include "app/features/cloud/saved_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/modal_route.h"

namespace tovra::app::features::cloud {

ui::TovraStatusItem syncStatusItem(const SyncStatusItemInputs& in, const ui::TovraLocalizations& cat) {
  ui::TovraStatusItem item;
  item.key = QStringLiteral("status.sync");
  item.iconSize = 14;
  const native::SyncStatus& s = in.status;
  if (in.revoked) {
    item.label = cat.syncAccessRevoked();
    item.color = in.errorColor;
    item.icon = QStringLiteral("cloud_off");
    item.onTap = in.onRevoked;
  } else if (in.handshakeRequired) {
    item.label = cat.syncCloudDataFound();
    item.icon = QStringLiteral("cloud");
    item.info = cat.syncChooseHowToJoin();
  } else if (in.connected && s.downloading) {
    if (!s.tables.empty()) {
      const long percent = std::lround(s.downloadProgress * 100);  // halves away from zero
      item.label = cat.syncDownloadPercent(percent);
    } else {
      item.label = cat.syncSyncing();
    }
    item.color = in.progressColor;
    item.icon = QStringLiteral("cloud_sync");
  } else if (in.connected && s.uploading) {
    item.label = cat.syncSyncingLocalChanges();
    item.color = in.progressColor;
    item.icon = QStringLiteral("cloud_sync");
  } else if (in.connected && s.lastError) {
    item.label = cat.syncFailedRetry();
    item.color = in.errorColor;
    item.icon = QStringLiteral("sync_problem");
    item.onTap = in.onSync;
  } else if (in.connected && in.nothingQueued) {
    item.label = cat.syncSynced();
    item.icon = QStringLiteral("cloud_done");
    item.onTap = in.onSync;
    item.tooltip = cat.syncEverythingInCloud();
  } else if (in.connected) {
    item.label = cat.syncSync();
    item.icon = QStringLiteral("cloud");
    item.onTap = in.onSync;
  } else {
    item.label = cat.syncOnlineBackupOff();
    item.icon = QStringLiteral("cloud_off");
    item.info = cat.syncNotConnected();
  }
  return item;
}

QString savedStatusLabel(bool connected, bool lanClient, std::int64_t queued,
                         const ui::TovraLocalizations& cat, bool statusLine) {
  if (lanClient) return queued > 0 ? cat.savedHereWillSendToMain() : cat.savedOnMain();
  if (connected) return queued > 0 ? cat.savedHereWillBackUp() : cat.savedAllOnline();
  return statusLine ? cat.savedAllChangesHere() : cat.savedHere();
}

QString savedStatusDetail(std::int64_t queued, const ui::TovraLocalizations& cat) {
  return cat.savedLocalChangesQueued(queued);
}

QCoro::Task<> showSavedStatusDetail(QWidget* context, QString label, std::int64_t queued) {
  const auto catalogue = ui::l10n(context);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("status.saved.detail"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(savedStatusDetail(queued, *catalogue), body);
  text->setObjectName(QStringLiteral("status.saved.detail.text"));
  text->setWordWrap(true);
  column->addWidget(text);
  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  auto* close = new QPushButton(catalogue->savedDetailClose(), body);
  close->setObjectName(QStringLiteral("status.saved.detail.close"));
  footer->addWidget(close);
  column->addLayout(footer);
  QObject::connect(close, &QPushButton::clicked, body, [body] {
    if (auto* route = ui::TovraModalRoute::of(body)) route->pop();
  });
  ui::TovraFormFrameOptions options;
  options.scrollable = false;
  co_await ui::showTovraFormDialog(context, body, std::move(label), options, ui::TovraModalDismiss::closable);
}

}  // namespace tovra::app::features::cloud
