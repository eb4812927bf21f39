#pragma once
// The two small status elements that say where this device's work is kept:
// the status bar's sync item (syncStatusItem), and the saved-status text
// (savedStatusLabel) with its detail (savedStatusDetail,
// showSavedStatusDetail). The first three are pure functions of their
// inputs; callers watch the providers and pass the values in.

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <functional>

#include "app/native/native_sync.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/status_bar.h"

class QWidget;

namespace tovra::app::features::cloud {

struct SyncStatusItemInputs {
  native::SyncStatus status;  // the empty status while none is known
  bool connected = false;     // a sync driver exists
  bool handshakeRequired = false;
  bool revoked = false;
  bool nothingQueued = true;
  std::function<void()> onRevoked;  // back to cloud sign-in set-up
  std::function<void()> onSync;     // starts a sync
  QColor errorColor;
  QColor progressColor;
};

// The sync item (key "status.sync"). The dot colour is the item's colour;
// an item without tap action but with a reason carries the reason in `info`.
ui::TovraStatusItem syncStatusItem(const SyncStatusItemInputs& inputs,
                                   const ui::TovraLocalizations& catalogue);

// Where the work is saved: on the main shop device for a LAN till, online for
// a workspace with a sync driver, else here. `statusLine` picks the status
// bar's longer form of the last case.
QString savedStatusLabel(bool connected, bool lanClient, std::int64_t queued,
                         const ui::TovraLocalizations& catalogue, bool statusLine = false);

// "No local changes queued", "1 local change queued", "<n> local changes queued".
QString savedStatusDetail(std::int64_t queued, const ui::TovraLocalizations& catalogue);

// A small dialog (key "status.saved.detail") titled with the label, with the
// detail text and a "Close" button; completes when it closes.
QCoro::Task<> showSavedStatusDetail(QWidget* context, QString label, std::int64_t queued);

}  // namespace tovra::app::features::cloud
