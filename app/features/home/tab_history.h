#pragma once
// The tab visit history as the new-tab page reads it: recent and closed
// tabs, newest first. The functions live beside the tab controller in the
// shell, which records the history on every change of the tabs.

#include "app/shell/tab_back.h"
#include "app/shell/tabs.h"

namespace tovra::app::features::home {

using shell::bareBackPath;
using shell::BackStep;
using shell::isBlankFormPath;
using shell::pushBackStep;
using shell::recordTabs;
using shell::TabHistory;
using shell::TabVisit;

}  // namespace tovra::app::features::home
