#include "app/shell/open_tabs_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/shell/l10n/navigation_labels.h"
#include "app/shell/tab_leave_guard.h"
#include "app/ui/chrome_bar.h"
#include "app/ui/sheet.h"
#include "app/ui/theme.h"

namespace tovra::app::shell {
namespace {

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

void fillRows(ui::TovraSheet* sheet, QWidget* body, TabNavigator* navigator) {
  auto* layout = static_cast<QVBoxLayout*>(body->layout());
  clearLayout(layout);
  const auto catalogue = ui::l10n(sheet);
  const OpenTabsSheetModel model = openTabsSheetModel(navigator->tabs()->state(), *catalogue);
  if (model.rows.empty()) {
    auto* empty = new QLabel(model.emptyText, body);
    empty->setObjectName(QStringLiteral("sheet.tabs.empty"));
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    return;
  }
  const std::optional<QString> activeWhenBuilt = navigator->tabs()->state().activePageId;
  for (const OpenTabsSheetModel::Row& row : model.rows) {
    auto* line = new QWidget(body);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    auto* tile = new ui::TovraPillButton(line);
    tile->setLook(row.active ? ui::TovraPillButton::Look::round : ui::TovraPillButton::Look::plain);
    tile->setIconGlyph(QStringLiteral("tab"));
    tile->setFixedSize(40, 40);
    tile->setFocusPolicy(Qt::NoFocus);
    auto* open = new ui::TovraPillButton(line);
    open->setObjectName(row.key);
    open->setLook(ui::TovraPillButton::Look::quiet);
    open->setActive(row.active);
    open->setText(row.label);
    open->setMinimumHeight(40);
    auto* close = new ui::TovraPillButton(line);
    close->setObjectName(row.key + QStringLiteral(".close"));
    close->setLook(ui::TovraPillButton::Look::quiet);
    close->setIconGlyph(QStringLiteral("close"));
    close->setToolTip(QStringLiteral("Close ") + row.label);
    close->setAccessibleName(QStringLiteral("Close ") + row.label);
    close->setFixedSize(30, 30);
    h->addWidget(tile);
    h->addWidget(open, 1);
    h->addWidget(close);
    layout->addWidget(line);

    const QString pageId = row.pageId;
    const QPointer<ui::TovraSheet> guardSheet(sheet);
    QObject::connect(open, &QAbstractButton::clicked, sheet, [guardSheet, navigator, pageId] {
      if (guardSheet) guardSheet->dismiss();
      navigator->leaveTab(nullptr, TabMove::activate(pageId));
    });
    QObject::connect(close, &QAbstractButton::clicked, sheet, [guardSheet, navigator, pageId, activeWhenBuilt] {
      // Closing the active tab moves to the tab that takes its place and
      // closes the sheet; closing another keeps the sheet open.
      [](QPointer<ui::TovraSheet> s, TabNavigator* nav, QString id, bool wasActive) -> QCoro::Task<> {
        const bool closed = co_await nav->leaveTab(s.data(), TabMove::close(id));
        if (closed && wasActive && s) s->dismiss();
      }(guardSheet, navigator, pageId, activeWhenBuilt == pageId);
    });
  }
}

}  // namespace

OpenTabsSheetModel openTabsSheetModel(const TabsState& tabs, const ui::TovraLocalizations& cat) {
  OpenTabsSheetModel model;
  model.title = cat.tabsOpenTitle();
  const auto n = static_cast<int>(tabs.openPages.size());
  if (n > 0) {
    model.subtitle = cat.tabsOpenCount(n);
    model.footerNote = cat.tabsTapToGoBack();
  }
  model.emptyText = cat.tabsNoneOpen();
  for (const TovraPage& page : tabs.openPages) {
    const QString label = tovraPageById(page.pageId) ? navigationLabel(cat, page.title) : page.title;
    model.rows.push_back({QStringLiteral("sheet.tabs.") + page.pageId, page.pageId, label,
                          tabs.activePageId == page.pageId});
  }
  return model;
}

ui::TovraSheet* showOpenTabsSheet(QWidget* context, TabNavigator* navigator) {
  const auto catalogue = ui::l10n(context);
  const OpenTabsSheetModel header = openTabsSheetModel(navigator->tabs()->state(), *catalogue);
  ui::TovraSheet* sheet =
      ui::showTovraSheet(context, {header.title, QStringLiteral("sheet.tabs"), header.subtitle, QStringLiteral("tabs"),
                                   header.footerNote});
  auto* body = new QWidget(sheet);
  body->setObjectName(QStringLiteral("sheet.tabs.body"));
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->setSpacing(4);
  sheet->body()->addWidget(body);
  fillRows(sheet, body, navigator);
  QObject::connect(navigator->tabs(), &TabsController::changed, body, [sheet, body, navigator] {
    fillRows(sheet, body, navigator);
  });
  return sheet;
}

}  // namespace tovra::app::shell
