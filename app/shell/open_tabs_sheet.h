#pragma once
// The open-tabs sheet: phone-width windows reach their open tabs here instead
// of a tab bar. Each row (key "sheet.tabs.<page id>") activates its tab; its
// close button ("sheet.tabs.<page id>.close") asks the tab's leave guard
// first. The sheet watches the tabs and rebuilds with them.

#include <QString>
#include <optional>
#include <vector>

#include "app/shell/tabs_state.h"
#include "app/ui/l10n/localizations.h"

class QWidget;

namespace tovra::app::ui {
class TovraSheet;
}

namespace tovra::app::shell {

class TabNavigator;

struct OpenTabsSheetModel {
  QString title;
  QString subtitle;    // empty with no tab
  QString footerNote;  // empty with no tab
  QString emptyText;   // shown with no tab
  struct Row {
    QString key;
    QString pageId;
    QString label;
    bool active = false;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
};

OpenTabsSheetModel openTabsSheetModel(const TabsState& tabs, const ui::TovraLocalizations& catalogue);

// Opens the sheet over the context's window; answers it (it deletes itself
// when closed and emits closed()).
ui::TovraSheet* showOpenTabsSheet(QWidget* context, TabNavigator* navigator);

}  // namespace tovra::app::shell
