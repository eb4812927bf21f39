#pragma once
// Menu attention: how much waits for the user in each module (one count per
// attention key) and the signal each module shows on its icon. A key is
// present only when the user can see the page that gates it, so a user never
// learns of work behind a page the role does not open.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell/menu_gates.h"
#include "app/shell/page_registry.h"

namespace tovra::app::features::navigation {

using shell::AttentionCounts;
using shell::MenuGates;
using shell::TovraModuleSignal;

// Where the counts come from. Each source is asked only when its key's gate
// holds; a source answers none while its records load.
struct AttentionSources {
  std::function<std::optional<int>(const QString& listView)> salesOrdersInView;  // "unfulfilled", ...
  std::function<int()> onlineOrdersNeedingAnswer;
  std::function<std::optional<int>()> productsBelowReorder;
  bool mayManageRequisitions = false;  // "purchasing.requisitions.manage"
  std::function<std::optional<int>()> submittedRequisitions;
  std::function<std::optional<int>()> locationsWithCountDraft;
  std::function<std::optional<int>()> purchaseOrdersToReceive;
  struct Floor {
    int openBills = 0;
    int ticketsWaiting = 0;
    int bookingsAheadToday = 0;
  };
  std::function<Floor()> restaurantFloor;  // read once, only while the restaurant runs
  std::function<std::optional<int>()> prepBelowPar;
  bool userSignedIn = false;
  std::optional<int> approvalsWaiting;  // till plus stock approvals
  int refusedWrites = 0;
  std::optional<int> undeliverableChanges;
  bool lastSyncFailed = false;
};

AttentionCounts computeAttentionCounts(const MenuGates& gates, const AttentionSources& sources);

// The signal of one module from its attention items: `wrong` at once for a
// positive problem item of the options module, `waiting` for any other
// positive counting item, else `none`. online-orders counts for restaurant
// while the restaurant runs and for sales otherwise.
TovraModuleSignal moduleSignal(const QString& moduleId, const shell::TovraModuleMenuSpec* spec,
                               const AttentionCounts& counts, bool restaurantEnabled);

// One signal per module of the menu, in module order.
std::vector<std::pair<QString, TovraModuleSignal>> moduleSignals(const AttentionCounts& counts,
                                                                 bool restaurantEnabled);

struct PurchaseOrderLineProgress {
  QString productId;
  double ordered = 0;
  double received = 0;
};
struct PurchaseOrderRow {
  QString id;
  QString status;
};
struct PurchaseOrderLineRow {
  QString purchaseOrderId;
  QString productId;
  double ordered = 0;
  double received = 0;
  bool deleted = false;
};
using CanReceive = std::function<bool(const std::vector<PurchaseOrderLineProgress>& lines, const QString& status)>;

// The purchase orders that can still be received; deleted lines do not count.
int purchaseOrdersToReceive(const std::vector<PurchaseOrderRow>& orders, const std::vector<PurchaseOrderLineRow>& lines,
                            const CanReceive& canReceive);

// (seated, total) while the restaurant runs and has tables, else none.
std::optional<std::pair<int, int>> seatedTables(bool restaurantEnabled, const std::vector<bool>& tableHasOpenOrder);

}  // namespace tovra::app::features::navigation
