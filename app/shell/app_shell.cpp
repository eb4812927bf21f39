#include "app/shell/app_shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/shell/l10n/navigation_labels.h"
#include "app/shell/open_tabs_sheet.h"
#include "app/shell/shortcuts.h"
#include "app/shell/tab_leave_guard.h"
#include "app/ui/chrome_bar.h"
#include "app/ui/sheet.h"
#include "app/ui/side_menu.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_bar.h"
#include "app/ui/theme.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::shell {
namespace {

QStringList flatPageIds(const QString& moduleId) {
  QStringList ids;
  for (const TovraFlatMenuRecord& r : flattenModuleMenu(moduleMenuSpec(moduleId))) {
    if (!r.pageId.isEmpty()) ids << r.pageId;
  }
  return ids;
}

QColor toneColor(const QObject* context, StatusTone tone) {
  const ui::TovraCompactTokens& t = ui::compactTokens(context);
  switch (tone) {
    case StatusTone::danger:
      return t.danger;
    case StatusTone::warning:
      return t.wait;
    case StatusTone::success:
      return t.good;
    case StatusTone::muted:
      return t.inkFaint;
    case StatusTone::plain:
      break;
  }
  return t.inkSoft;
}

}  // namespace

std::optional<QString> highlightedPageIdFor(const TovraPage* currentPage) {
  if (!currentPage) return std::nullopt;
  const qsizetype q = currentPage->path.indexOf(QLatin1Char('?'));
  if (q > 0) {
    const TovraPage* base = tovraPageForPath(currentPage->path.left(q));
    return base ? std::optional<QString>(base->pageId) : std::nullopt;
  }
  return currentPage->pageId;
}

AppShellModel deriveAppShell(const QString& location, const AppShellState& s, const TabsState& tabs, bool phone,
                             const ui::TovraLocalizations& cat) {
  AppShellModel m;
  m.phoneWidth = phone;
  const QString company = s.companyName.trimmed();
  m.companyName = company;

  const TovraPage* current = tovraPageForPath(location);
  if (current) m.currentPageId = current->pageId;
  const TovraPage* activeTab = tabs.activePage();
  m.activeTabId = tabs.activePageId;
  if (!tabs.activePageId) {
    m.pageTitle = navigationLabel(cat, QStringLiteral("Home"));
  } else if (activeTab) {
    m.pageTitle = localizedLabel(*activeTab, cat);
  } else if (current) {
    m.pageTitle = localizedLabel(*current, cat);
  } else {
    m.pageTitle = QStringLiteral("Tovra");
  }
  m.windowTitle = phone ? m.pageTitle : m.pageTitle + QStringLiteral(" — Tovra");

  QStringList visibleIds;
  for (const TovraModule& module : tovraModules()) {
    if (!s.gates.moduleVisible(module.moduleId, flatPageIds(module.moduleId))) continue;
    TovraModule visible = module;
    visible.label = navigationLabel(cat, module.label);
    for (const auto& [id, signal] : s.moduleSignals) {
      if (id == module.moduleId) visible.signal = signal;
    }
    m.visibleModules.push_back(visible);
    visibleIds << module.moduleId;
  }
  m.sideMenuShown = !phone && !m.visibleModules.empty();
  m.currentModule = !tabs.activePageId ? std::optional<QString>(QStringLiteral("general"))
                                       : moduleFor(m.currentPageId, location, visibleIds);
  m.highlightedPageId = highlightedPageIdFor(current);
  if (m.highlightedPageId) {
    for (const auto& [moduleId, flat] : tovraMenu()) {
      for (const TovraFlatMenuRecord& r : flat) {
        if (r.pageId == *m.highlightedPageId) m.onMenuPage = true;
      }
    }
  }
  m.backAction = tabs.activePageId.has_value();
  m.chromeBack = m.backAction && phone && !m.onMenuPage;
  m.posReachable = s.gates.entryReachable(QStringLiteral("pos"));
  m.workspaceInitials = ui::monogramInitials(company.isEmpty() ? QStringLiteral("Tovra") : company);

  if (!phone) {
    for (const TovraPage& page : tabs.openPages) {
      m.tabs.emplace_back(page.pageId, tovraPageById(page.pageId) ? navigationLabel(cat, page.title) : page.title);
    }
    m.homeTabShown = s.gates.entryReachable(QStringLiteral("homepage"));
    m.newTabShown = s.gates.entryReachable(QStringLiteral("new-tab"));
  } else {
    auto visible = [&](const char* id) -> const TovraModule* {
      for (const TovraModule& module : m.visibleModules) {
        if (module.moduleId == QLatin1String(id)) return &module;
      }
      return nullptr;
    };
    auto signalOf = [&](const char* id) {
      for (const auto& [moduleId, signal] : s.moduleSignals) {
        if (moduleId == QLatin1String(id)) return signal;
      }
      return TovraModuleSignal::none;
    };
    if (s.gates.entryReachable(QStringLiteral("homepage"))) {
      m.bottomNav.push_back({QStringLiteral("general"), navigationLabel(cat, QStringLiteral("Home")), signalOf("general"), false});
    }
    if (const TovraModule* sales = visible("sales")) m.bottomNav.push_back({sales->moduleId, sales->label, sales->signal, false});
    if (m.posReachable) m.bottomNav.push_back({QStringLiteral("pos"), QStringLiteral("POS"), TovraModuleSignal::none, true});
    if (const TovraModule* stock = visible("inventory")) m.bottomNav.push_back({stock->moduleId, stock->label, stock->signal, false});
    if (!m.visibleModules.empty()) m.bottomNav.push_back({QStringLiteral("more"), cat.shellMore(), TovraModuleSignal::none, false});
  }

  m.statusPadding = m.sideMenuShown ? 12 : 20;
  if (!m.sideMenuShown) {
    const QString user = s.user ? s.user->name : cat.shellSignedOut();
    m.statusLeading.push_back({QStringLiteral("status.user"),
                               company.isEmpty() ? user : user + QStringLiteral(" · ") + company,
                               StatusTone::plain, QStringLiteral("person")});
  }
  if (s.lanClient) {
    QString text = cat.shellHubHost(s.hubHost);
    StatusTone tone = StatusTone::success;
    switch (s.hubState) {
      case HubState::unreachable:
        text = cat.shellHubNotAnswering(text);
        tone = StatusTone::danger;
        break;
      case HubState::unpaired:
        text = cat.shellHubUnpaired(text);
        tone = StatusTone::danger;
        break;
      case HubState::checking:
        tone = StatusTone::muted;
        break;
      case HubState::notJoined:
      case HubState::connected:
        break;
    }
    m.statusLeading.push_back({QStringLiteral("status.hub"), text, tone, QStringLiteral("hub")});
  }
  if (s.refusedWrites > 0) {
    m.statusMiddle = ShellStatusItem{QStringLiteral("status.refused"), cat.shellChangesRefused(s.refusedWrites),
                                     StatusTone::danger, QStringLiteral("block")};
  } else if (s.heldWrites > 0) {
    m.statusMiddle = ShellStatusItem{QStringLiteral("status.held"), cat.shellChangesHeld(s.heldWrites),
                                     StatusTone::warning, QStringLiteral("hourglass")};
  }
  if (s.signedInCount > 1) {
    m.statusTrailing.push_back({QStringLiteral("status.tillSessions"),
                                cat.shellSignedInCount(s.signedInCount), StatusTone::plain,
                                QStringLiteral("people")});
  }
  m.statusTrailing.push_back(
      {QStringLiteral("status.lock"), cat.shellLock(), StatusTone::plain, QStringLiteral("lock"), 13});
  return m;
}

QCoro::Task<> hardSyncFromStatus(QPointer<QWidget> context, std::function<QCoro::Task<HardSyncOutcome>()> hardSync) {
  HardSyncOutcome outcome;
  if (hardSync) {
    try {
      outcome = co_await hardSync();
    } catch (const std::exception&) {
      outcome = HardSyncOutcome{};
    }
  }
  if (!context) co_return;
  const auto catalogue = ui::l10n(context);
  if (outcome.ok) {
    ui::showTovraMessage(context, catalogue->shellCloudSyncFinished());
  } else {
    ui::showTovraMessage(context, outcome.message.value_or(catalogue->shellSyncCouldNotFinish()));
  }
}

AppShell::AppShell(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("app-shell"));
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("app-shell.safe-area"));
  outer->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  chromeBar_ = new ui::TovraChromeBar(content_);
  tabBar_ = new ui::TovraTabBar(content_);
  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  sideMenu_ = new ui::TovraAppMenu(content_);
  auto* bodyBox = new QWidget(content_);
  bodyBox->setObjectName(QStringLiteral("app-shell.body"));
  bodySlot_ = new QVBoxLayout(bodyBox);
  bodySlot_->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(sideMenu_);
  middle->addWidget(bodyBox, 1);
  bottomNav_ = new ui::TovraBottomNav(content_);
  statusBar_ = new ui::TovraStatusBar(content_);
  column->addWidget(chromeBar_);
  column->addWidget(tabBar_);
  column->addLayout(middle, 1);
  column->addWidget(bottomNav_);
  column->addWidget(statusBar_);

  shortcuts_ = new TovraShortcuts(this, services_.navigator,
                                  {services_.commandPalette, [this] { return lockedNow_; }});
  if (TabsController* t = tabs()) connect(t, &TabsController::changed, this, &AppShell::refresh);
}

AppShell::~AppShell() = default;

TabsController* AppShell::tabs() const { return services_.navigator ? services_.navigator->tabs() : nullptr; }

void AppShell::setPage(const QString& location, QWidget* body) {
  location_ = location;
  if (TabsController* t = tabs()) t->noteLocation(location);
  if (body != body_) {
    if (body_) body_->deleteLater();
    body_ = body;
    if (body) bodySlot_->addWidget(body);
  }
  refresh();
}

void AppShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ui::isCompactWidth(event->size().width()) != model_.phoneWidth) refresh();
}

void AppShell::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The shell is the focus scope of its keys: it takes the focus when shown
  // unless something inside already holds it.
  QWidget* focus = QApplication::focusWidget();
  if (!lockedNow_ && (!focus || !isAncestorOf(focus))) setFocus(Qt::OtherFocusReason);
}

void AppShell::refresh() {
  fillGlobalHooks(services_.globalHooks);
  apply(services_.state ? services_.state() : AppShellState{});
}

void AppShell::openAsTab(const QString& pageId) {
  if (const TovraPage* page = tovraPageById(pageId); page && services_.navigator) {
    services_.navigator->leaveTab(this, TabMove::open(*page));
  }
}

void AppShell::apply(const AppShellState& state) {
  const auto catalogue = ui::l10n(this);
  const TabsState tabsState = tabs() ? tabs()->state() : TabsState{};
  const bool phone = ui::isCompactWidth(width());
  model_ = deriveAppShell(location_, state, tabsState, phone, *catalogue);
  lockedNow_ = state.locked;
  setWindowTitle(model_.windowTitle);
  // While locked the shell takes no focus and no pointer input.
  content_->setEnabled(!state.locked);
  const QPointer<QObject> self(this);
  TabNavigator* nav = services_.navigator;

  // Menu content.
  MenuContentInputs contentInputs;
  contentInputs.gates = state.gates;
  contentInputs.counts = state.counts;
  contentInputs.checklist = state.checklist;
  contentInputs.seatedTables = state.seatedTables;
  contentInputs.expandedMore = state.expandedMore;
  contentInputs.catalogue = catalogue;
  contentInputs.openPage = services_.openPage;
  contentInputs.setMoreExpanded = services_.setMoreExpanded;
  MenuIdentityInputs identityInputs;
  identityInputs.companyName = model_.companyName;
  identityInputs.workspaceSubtitle = state.workspaceSubtitle;
  identityInputs.user = state.user;
  identityInputs.gates = state.gates;
  identityInputs.catalogue = catalogue;
  identityInputs.openPage = services_.openPage;
  identityInputs.lock = services_.lock;
  identityInputs.cycleTheme = services_.cycleTheme;
  const MenuIdentities identities = menuIdentities(identityInputs);
  {
    const MenuGates gates = state.gates;
    std::vector<std::pair<QString, QString>> modules;
    for (const TovraModule& module : tovraModules()) modules.emplace_back(module.moduleId, module.label);
    menuTree_ = buildAppMenuTree([gates](const QString& id, const QString& label) { return gates.entryLabel(id, label); },
                                 [gates](const QString& id) { return gates.entryReachable(id); }, tovraMenu(),
                                 [gates](const QString& id, const QStringList& pages) {
                                   return gates.moduleVisible(id, pages);
                                 },
                                 modules);
  }

  // Chrome bar.
  ChromeActionInputs actionInputs{model_.currentPageId, state.access, state.lanClient, state.hubState,
                                  state.lanServerRunning, catalogue};
  OverflowServices overflow;
  overflow.showOpenTabsSheet = [this, nav] {
    if (nav) showOpenTabsSheet(this, nav);
  };
  overflow.openPage = services_.openPage;
  overflow.openAsTab = [this](const QString& id) { openAsTab(id); };
  overflow.commandPalette = services_.commandPalette;
  overflow.showPrivacyScreen = services_.showPrivacyScreen;
  overflow.showTillSessions = services_.showTillSessions;
  overflow.lock = services_.lock;
  ui::TovraChromeBarModel bar;
  bar.title = model_.windowTitle;
  bar.subtitle = model_.companyName;
  bar.actions = shellChromeActions(chromeActionsFor(actionInputs, services_.chrome), state.reportActions,
                                   model_.currentPageId);
  bar.onSearch = services_.commandPalette;
  if (model_.posReachable && services_.go) {
    const auto go = services_.go;
    bar.onPointOfSale = [go] { go(QStringLiteral("/pos")); };
  }
  bar.menuItems = overflowMenuItems(
      {phone, static_cast<int>(tabsState.openPages.size()), model_.currentPageId, state.gates, catalogue}, overflow);
  bar.onThemeCycle = services_.cycleTheme;
  bar.themeIcon = state.themeMode == ThemeMode::system ? QStringLiteral("theme")
                  : state.themeMode == ThemeMode::light ? QStringLiteral("\u2600")
                                                        : QStringLiteral("\u263E");
  if (model_.chromeBack && nav) bar.onBack = [this, nav] { nav->backOrCloseTab(this); };
  bar.workspaceInitials = model_.workspaceInitials;
  if (model_.sideMenuShown) bar.leftInset = 12;
  bar.compact = phone;
  chromeBar_->setModel(std::move(bar));

  // Tab bar (desktop).
  tabBar_->setVisible(!phone);
  if (!phone) {
    ui::TovraTabBarModel tm;
    for (const auto& [id, label] : model_.tabs) tm.tabs.push_back({id, label});
    tm.activeId = tabsState.activePageId;
    tm.homeActive = !tabsState.activePageId;
    tm.homeEnabled = model_.homeTabShown;
    tm.newTabEnabled = model_.newTabShown;
    if (nav) {
      tm.onSelect = [this, nav](const QString& id) { nav->leaveTab(this, TabMove::activate(id)); };
      tm.onClose = [this, nav](const QString& id) { nav->closeTabGuarded(this, id); };
      tm.onCloseOthers = [this, nav](const QString& id) { nav->leaveTab(this, TabMove::closeOthers(id)); };
      tm.onCloseAll = [this, nav] { nav->leaveTab(this, TabMove::closeAll()); };
      tm.onHome = [this, nav] { nav->leaveTab(this, TabMove::home()); };
      tm.onNewTab = [this] { openAsTab(QStringLiteral("new-tab")); };
    }
    tabBar_->setModel(std::move(tm));
  }

  // Side menu (desktop, with at least one module).
  sideMenu_->setVisible(model_.sideMenuShown);
  if (model_.sideMenuShown) {
    ui::TovraAppMenuModel menu;
    for (const TovraModule& module : model_.visibleModules) {
      menu.modules.push_back({module.moduleId, module.label, module.icon, module.signal});
    }
    menu.content = [contentInputs](const QString& moduleId) { return buildMenuContent(moduleId, contentInputs); };
    menu.currentModule = model_.currentModule;
    menu.highlightedPageId = model_.highlightedPageId;
    menu.workspace = identities.workspace;
    menu.user = identities.user;
    menu.pinned = state.menuPinned;
    menu.onPinnedChanged = services_.setMenuPinned;
    menu.locked = state.locked;
    sideMenu_->setModel(std::move(menu));
  }

  // Bottom navigation (phone).
  bottomNav_->setVisible(phone);
  if (phone) {
    std::vector<ui::TovraBottomNavItem> items;
    for (const AppShellModel::NavItem& item : model_.bottomNav) {
      items.push_back({item.id, item.label, QString(), item.signal, item.emphasised});
    }
    bottomNav_->setItems(std::move(items), model_.currentModule, [this, nav](const QString& id) {
      if (id == QLatin1String("general")) {
        if (nav) nav->leaveTab(this, TabMove::home());
      } else if (id == QLatin1String("pos")) {
        if (services_.go) services_.go(QStringLiteral("/pos"));
      } else if (id == QLatin1String("more")) {
        openDrawer();
      } else {
        openDrawer(id);
      }
    });
  }

  // Status bar (desktop).
  statusBar_->setVisible(!phone);
  if (!phone) {
    auto toItem = [this](const ShellStatusItem& item, std::function<void()> tap) {
      return ui::TovraStatusItem{item.key, item.label, toneColor(this, item.tone), item.icon, item.iconSize,
                                 std::move(tap), QString(), QString()};
    };
    ui::TovraStatusBarModel sm;
    sm.horizontalPadding = model_.statusPadding;
    for (const ShellStatusItem& item : model_.statusLeading) sm.leading.push_back(toItem(item, {}));
    if (model_.statusMiddle) {
      sm.middle = toItem(*model_.statusMiddle, {});
    } else {
      ShellStatusItem saved{QStringLiteral("status.saved"), state.savedStatusLabel, StatusTone::plain,
                            QStringLiteral("check")};
      std::function<void()> tap;
      if (services_.showSavedStatusDetail) {
        tap = [show = services_.showSavedStatusDetail, label = state.savedStatusLabel, queued = state.queuedChanges] {
          show(label, queued);
        };
      }
      sm.middle = toItem(saved, std::move(tap));
    }
    std::optional<ui::TovraStatusItem> sync = services_.syncItem ? services_.syncItem(this) : std::nullopt;
    if (!sync) sync = ui::TovraStatusItem{QStringLiteral("status.sync"), catalogue->syncSync(),
                                          std::nullopt, QStringLiteral("cloud"), 14, {}, {}, {}};
    sync->key = QStringLiteral("status.sync");
    sm.trailing.push_back(*sync);
    if (services_.updateItem) {
      if (auto update = services_.updateItem(this)) {
        update->key = QStringLiteral("status.update");
        sm.trailing.push_back(*update);
      }
    }
    for (const ShellStatusItem& item : model_.statusTrailing) {
      std::function<void()> tap;
      if (item.key == QLatin1String("status.tillSessions")) tap = services_.showTillSessions;
      if (item.key == QLatin1String("status.lock")) tap = services_.lock;
      sm.trailing.push_back(toItem(item, tap));
    }
    statusBar_->setModel(std::move(sm));
  }
  Q_UNUSED(self);
}

void AppShell::openDrawer(const std::optional<QString>& moduleId) {
  const AppShellState state = services_.state ? services_.state() : AppShellState{};
  ui::TovraMenuDrawerArgs d;
  for (const TovraModule& module : model_.visibleModules) {
    d.modules.push_back({module.moduleId, module.label, module.icon, module.signal});
  }
  MenuContentInputs contentInputs;
  contentInputs.gates = state.gates;
  contentInputs.counts = state.counts;
  contentInputs.checklist = state.checklist;
  contentInputs.seatedTables = state.seatedTables;
  contentInputs.expandedMore = state.expandedMore;
  contentInputs.catalogue = ui::l10n(this);
  contentInputs.openPage = services_.openPage;
  d.content = [contentInputs](const QString& id) { return buildMenuContent(id, contentInputs); };
  d.activeModule = model_.currentModule;
  d.activeEntry = model_.highlightedPageId;
  d.openModule = moduleId;
  ui::showTovraMenuDrawer(window(), std::move(d));
}

bool AppShell::systemBack() {
  if (lockedNow_) return true;  // handled: nothing happens while locked
  if (!model_.backAction || !services_.navigator) return false;
  services_.navigator->backOrCloseTab(this);
  return true;
}

void AppShell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::compactTokens(this).canvas);
}

}  // namespace tovra::app::shell
