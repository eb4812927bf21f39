#pragma once
// The app menu of the owner's cloud monitor: its six modules, the page each
// monitor page belongs to, the sections and entries of every module, the
// counts that need attention (read from the monitor's dashboard summary) and
// where they lead, and the bottom bar's choices on phone-width windows. All
// of it is plain values built at every build of the monitor's shell; the
// routes are "/monitor/" followed by a page key.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/ui/l10n/localizations.h"
#include "app/ui/side_menu.h"

namespace tovra::app::features::cloud {

// Attention key -> count; none while the dashboard summary is missing
// (loading or failed).
using MonitorCounts = std::optional<std::map<QString, int>>;

// The modules in rail order: general, sales, purchasing, inventory,
// reports, cloud.
const QStringList& monitorModuleIds();

// The module whose sections list the page key; "general" when none does.
QString monitorModuleFor(const QString& pageKey);

// A monitor page's English title ("" for an unknown key); the shell shows it
// through the cloud labels.
QString monitorTitle(const QString& pageKey);

// The counts from the monitor's dashboard summary (its JSON members
// staleDevices, activeOrders, salesQueue.uninvoiced, unpaidOrders, openPos
// and lowStock); a member that is missing or not a whole number counts 0.
MonitorCounts monitorAttentionCounts(const std::optional<nlohmann::json>& summary);

// `waiting` when any attention list of the module counts above 0.
ui::TovraModuleSignal monitorModuleSignal(const QString& moduleId, const MonitorCounts& counts);

// The rail's modules with their labels and signals.
std::vector<ui::TovraMenuModule> monitorModules(const ui::TovraLocalizations& catalogue, const MonitorCounts& counts);

// The content of a module's panel; empty for an unknown id. `go` takes a
// route.
ui::TovraMenuContent monitorMenuContent(const QString& moduleId, const MonitorCounts& counts,
                                        const ui::TovraLocalizations& catalogue,
                                        const std::function<void(const QString& route)>& go);

// What a bottom-bar tap does: "general" goes to the dashboard; "more" opens
// the drawer at the current page's module; any other id opens the drawer at
// that module.
struct MonitorNavAction {
  std::optional<QString> route;
  std::optional<QString> drawerModule;
  bool operator==(const MonitorNavAction&) const = default;
};
MonitorNavAction monitorBottomNavAction(const QString& itemId, const QString& currentPageKey);

}  // namespace tovra::app::features::cloud
