#include "app/features/cloud/saved_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/modal_route.h"

namespace tovra::app::features::cloud {

using ui::pick;

ui::TovraStatusItem syncStatusItem(const SyncStatusItemInputs& in, const ui::TovraLocalizations& cat) {
  auto tr = [&](const char* en, const char* sw) {
    return pick(cat, QString::fromUtf8(en), QString::fromUtf8(sw));
  };
  ui::TovraStatusItem item;
  item.key = QStringLiteral("status.sync");
  item.iconSize = 14;
  const native::SyncStatus& s = in.status;
  if (in.revoked) {
    item.label = tr("Cloud access revoked", "Ufikiaji wa wingu umebatilishwa");
    item.color = in.errorColor;
    item.icon = QStringLiteral("cloud_off");
    item.onTap = in.onRevoked;
  } else if (in.handshakeRequired) {
    item.label = tr("Cloud data found", "Data ya wingu imepatikana");
    item.icon = QStringLiteral("cloud");
    item.info =
        tr("Choose how this device joins the cloud workspace in Settings → Cloud & updates.",
           "Chagua jinsi kifaa hiki kinavyojiunga na eneo la kazi la wingu katika Mipangilio → Wingu na "
           "masasisho.");
  } else if (in.connected && s.downloading) {
    if (!s.tables.empty()) {
      const long percent = std::lround(s.downloadProgress * 100);  // halves away from zero
      item.label = tr("Sync · ", "Usawazishaji · ") + QString::number(percent) + QStringLiteral("%");
    } else {
      item.label = tr("Syncing…", "Inasawazisha…");
    }
    item.color = in.progressColor;
    item.icon = QStringLiteral("cloud_sync");
  } else if (in.connected && s.uploading) {
    item.label = tr("Syncing local changes…", "Inasawazisha mabadiliko ya kifaa hiki…");
    item.color = in.progressColor;
    item.icon = QStringLiteral("cloud_sync");
  } else if (in.connected && s.lastError) {
    item.label = tr("Sync failed · Retry", "Usawazishaji umeshindwa · Jaribu tena");
    item.color = in.errorColor;
    item.icon = QStringLiteral("sync_problem");
    item.onTap = in.onSync;
  } else if (in.connected && in.nothingQueued) {
    item.label = tr("Synced", "Imesawazishwa");
    item.icon = QStringLiteral("cloud_done");
    item.onTap = in.onSync;
    item.tooltip = tr("Everything on this device is in the cloud. Press to sync again now.",
                      "Kila kitu kwenye kifaa hiki kiko kwenye wingu. Bonyeza kusawazisha tena sasa.");
  } else if (in.connected) {
    item.label = tr("Sync", "Sawazisha");
    item.icon = QStringLiteral("cloud");
    item.onTap = in.onSync;
  } else {
    item.label = tr("Online backup off", "Hifadhi ya mtandaoni imezimwa");
    item.icon = QStringLiteral("cloud_off");
    item.info = tr("This workspace is not connected to Tovra Cloud.",
                   "Eneo hili la kazi halijaunganishwa na Tovra Cloud.");
  }
  return item;
}

QString savedStatusLabel(bool connected, bool lanClient, std::int64_t queued,
                         const ui::TovraLocalizations& cat, bool statusLine) {
  auto tr = [&](const char* en, const char* sw) {
    return pick(cat, QString::fromUtf8(en), QString::fromUtf8(sw));
  };
  if (lanClient) {
    return queued > 0 ? tr("Saved on this device — will send to the main shop device",
                           "Imehifadhiwa kwenye kifaa hiki — itatumwa kwa kifaa kikuu cha duka")
                      : tr("Saved on the main shop device", "Imehifadhiwa kwenye kifaa kikuu cha duka");
  }
  if (connected) {
    return queued > 0 ? tr("Saved on this device — will back up online when connected",
                           "Imehifadhiwa kwenye kifaa hiki — itahifadhiwa mtandaoni ikiunganishwa")
                      : tr("All saved online", "Yote yamehifadhiwa mtandaoni");
  }
  return statusLine
             ? tr("All changes saved on this device", "Mabadiliko yote yamehifadhiwa kwenye kifaa hiki")
             : tr("Saved on this device", "Imehifadhiwa kwenye kifaa hiki");
}

QString savedStatusDetail(std::int64_t queued, const ui::TovraLocalizations& cat) {
  if (queued == 0)
    return pick(cat, QStringLiteral("No local changes queued"),
                QStringLiteral("Hakuna mabadiliko ya kifaa hiki yanayosubiri"));
  if (queued == 1)
    return pick(cat, QStringLiteral("1 local change queued"),
                QStringLiteral("Badiliko 1 la kifaa hiki linasubiri"));
  return pick(cat, QStringLiteral("%1 local changes queued"),
              QStringLiteral("Mabadiliko %1 ya kifaa hiki yanasubiri"))
      .arg(queued);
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
  auto* close = new QPushButton(pick(*catalogue, QStringLiteral("Close"), QStringLiteral("Funga")), body);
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
