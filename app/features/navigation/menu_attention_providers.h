#pragma once
// The side menu's attention counts, module signals and seated-tables note as
// providers over the workspace's records and the state of the device; each
// is recomputed when a provider it reads changes.
//
// Sources not built yet count as follows: online orders needing an answer 0;
// stock requisitions absent (nobody holds the requisitions permission
// without sign-in); stock-count drafts and prep rows none (unknown); the
// restaurant floor empty; approvals absent (nobody is signed in).

#include <optional>
#include <utility>
#include <vector>

#include "app/features/navigation/menu_attention.h"
#include "app/shell/providers_core.h"

namespace tovra::app::features::navigation {

// The menu gates of this device and user: the seat is `peer` on a till
// joined to a LAN hub, else `hub`; without sign-in there is no role, and the
// restaurant and simple mode are off for a retail business.
extern shell::Provider<MenuGates> menuGatesProvider;

extern shell::Provider<AttentionCounts> menuAttentionCountsProvider;
extern shell::Provider<std::vector<std::pair<QString, TovraModuleSignal>>> menuModuleSignalsProvider;
extern shell::Provider<std::optional<std::pair<int, int>>> seatedTablesProvider;

}  // namespace tovra::app::features::navigation
