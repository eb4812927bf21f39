#include "app/shell/tab_leave_guard.h"

#include <QVBoxLayout>
#include <vector>

#include "app/ui/l10n/localizations.h"
#include "app/ui/modal_route.h"

namespace tovra::app::shell {
namespace {

QCoro::Task<bool> guardAnswer(QPointer<UnsavedChangesGuard> view) {
  if (view == nullptr || !view->dirty()) co_return true;
  co_return co_await confirmLeaveUnsaved(view);
}

// Whether the asking view is gone: it was given and has been destroyed.
bool gone(bool hadView, const QPointer<QObject>& view) { return hadView && view.isNull(); }

}  // namespace

Provider<std::shared_ptr<TabLeaveGuards>> tabLeaveGuardProvider("tabLeaveGuardProvider", [](Ref&) {
  return std::make_shared<TabLeaveGuards>();
});

LeaveGuardHandle TabLeaveGuards::registerGuard(const QString& pageId, LeaveGuard guard) {
  auto handle = std::make_shared<const LeaveGuard>(std::move(guard));
  guards_[pageId] = handle;
  return handle;
}

void TabLeaveGuards::registerGuard(const QString& pageId, LeaveGuardHandle guard) {
  guards_[pageId] = std::move(guard);
}

void TabLeaveGuards::unregisterGuard(const QString& pageId, const LeaveGuardHandle& guard) {
  const auto it = guards_.find(pageId);
  if (it != guards_.end() && it->second == guard) guards_.erase(it);
}

QCoro::Task<bool> TabLeaveGuards::mayLeave(QString pageId) {
  const auto it = guards_.find(pageId);
  if (it == guards_.end()) co_return true;
  // Hold the guard: it may be unregistered while it asks.
  const LeaveGuardHandle guard = it->second;
  co_return co_await (*guard)();
}

TabNavigator::TabNavigator(TabsController* tabs, TabLeaveGuards* guards, Go go, QObject* parent)
    : QObject(parent), tabs_(tabs), guards_(guards), go_(std::move(go)) {}

void TabNavigator::goTo(const std::optional<QString>& location) {
  if (location && go_) go_(*location);
}

QCoro::Task<bool> TabNavigator::leaveTab(QPointer<QObject> view, TabMove move) {
  const bool hadView = !view.isNull();
  QPointer<TabNavigator> self(this);
  if (tabs_ == nullptr) co_return false;
  const TabsState& state = tabs_->state();
  const std::optional<QString> active = state.activePageId;

  std::vector<QString> ask;
  const auto askActiveUnless = [&](const std::optional<QString>& stay) {
    if (active && active != stay) ask.push_back(*active);
  };
  // Tabs other than the active one that are closed and still hold a form
  // with a guard (a form kept alive in a tab that is not on screen).
  const auto askOthersClosed = [&](const std::optional<QString>& keep) {
    for (const TovraPage& tab : state.openPages) {
      if (tab.pageId == active || tab.pageId == keep) continue;
      if (guards_->has(tab.pageId)) ask.push_back(tab.pageId);
    }
  };
  switch (move.kind) {
    case TabMove::Kind::activate:
      if (!state.has(move.pageId)) co_return false;
      askActiveUnless(move.pageId);
      break;
    case TabMove::Kind::next:
    case TabMove::Kind::previous:
      if (state.openPages.empty()) co_return false;
      if (state.openPages.size() > 1) askActiveUnless(std::nullopt);
      break;
    case TabMove::Kind::home:
      askActiveUnless(std::nullopt);
      break;
    case TabMove::Kind::close:
      if (!state.has(move.pageId)) co_return false;
      ask.push_back(move.pageId);
      break;
    case TabMove::Kind::closeAll:
      askActiveUnless(std::nullopt);
      askOthersClosed(std::nullopt);
      break;
    case TabMove::Kind::closeOthers:
      if (!state.has(move.pageId)) co_return false;
      askActiveUnless(move.pageId);
      askOthersClosed(move.pageId);
      break;
    case TabMove::Kind::open:
    case TabMove::Kind::retarget: {
      if (!move.page) co_return false;
      const TovraPage* current = state.activePage();
      if (current != nullptr && (current->pageId != move.page->pageId || current->path != move.page->path)) {
        ask.push_back(current->pageId);
      }
      break;
    }
  }

  for (const QString& pageId : ask) {
    const bool allowed = co_await guards_->mayLeave(pageId);
    if (!allowed || self == nullptr) co_return false;
  }
  if (self == nullptr || tabs_ == nullptr || gone(hadView, view)) co_return false;
  // A move decided for one active tab is not applied to another.
  if (move.kind != TabMove::Kind::close && tabs_->state().activePageId != active) co_return false;

  switch (move.kind) {
    case TabMove::Kind::activate:
      goTo(tabs_->activate(move.pageId));
      break;
    case TabMove::Kind::next:
      goTo(tabs_->next());
      break;
    case TabMove::Kind::previous:
      goTo(tabs_->previous());
      break;
    case TabMove::Kind::home:
      goTo(tabs_->home());
      break;
    case TabMove::Kind::close: {
      const bool wasActive = tabs_->state().activePageId == move.pageId;
      const std::optional<QString> location = tabs_->close(move.pageId);
      if (location) goTo(location);
      else if (wasActive) goTo(tabs_->home());
      break;
    }
    case TabMove::Kind::closeAll:
      goTo(tabs_->closeAll());
      break;
    case TabMove::Kind::closeOthers:
      goTo(tabs_->closeOthers(move.pageId));
      break;
    case TabMove::Kind::open:
      goTo(tabs_->open(*move.page));
      break;
    case TabMove::Kind::retarget:
      goTo(tabs_->retarget(*move.page));
      break;
  }
  co_return true;
}

QCoro::Task<bool> TabNavigator::stepBackGuarded(QPointer<QObject> view, std::function<void()> otherwise) {
  const bool hadView = !view.isNull();
  QPointer<TabNavigator> self(this);
  const std::optional<QString> active = tabs_ != nullptr ? tabs_->state().activePageId : std::nullopt;
  if (active && tabs_->canStepBack()) {
    const bool allowed = co_await guards_->mayLeave(*active);
    if (allowed && self != nullptr && tabs_ != nullptr && !gone(hadView, view) &&
        tabs_->state().activePageId == active) {
      goTo(tabs_->stepBack());
    }
    co_return true;
  }
  if (otherwise) otherwise();
  co_return false;
}

QCoro::Task<> TabNavigator::stepBackOr(QPointer<QObject> view, std::function<void()> otherwise) {
  const bool hadView = !view.isNull();
  QPointer<TabNavigator> self(this);
  const bool handled = co_await stepBackGuarded(view);
  if (handled || self == nullptr || tabs_ == nullptr) co_return;
  if (const std::optional<QString> active = tabs_->state().activePageId) {
    const bool allowed = co_await guards_->mayLeave(*active);
    if (!allowed) co_return;
  }
  if (!gone(hadView, view) && otherwise) otherwise();
}

QCoro::Task<> TabNavigator::backOrCloseTab(QPointer<QObject> view) {
  QPointer<TabNavigator> self(this);
  const std::optional<QString> active = tabs_ != nullptr ? tabs_->state().activePageId : std::nullopt;
  if (!active) co_return;
  const bool handled = co_await stepBackGuarded(view);
  if (!handled && self != nullptr) co_await closeTabGuarded(view, *active);
}

QCoro::Task<> TabNavigator::closeTabGuarded(QPointer<QObject> view, QString pageId) {
  co_await leaveTab(view, TabMove::close(std::move(pageId)));
}

QCoro::Task<bool> TabNavigator::mayCloseActiveTab(std::optional<QString> keepId) {
  const std::optional<QString> active = tabs_ != nullptr ? tabs_->state().activePageId : std::nullopt;
  if (!active || active == keepId) co_return true;
  co_return co_await guards_->mayLeave(*active);
}

void TabNavigator::leaveFormForRecord(const TovraPage& record, const QString& formPageId) {
  if (tabs_ == nullptr) return;
  const QString location = tabs_->retarget(record);
  if (formPageId != record.pageId) tabs_->close(formPageId);
  goTo(location);
}

void TabNavigator::leaveFormForList(const TovraPage& list, const std::optional<QString>& formPageId) {
  if (tabs_ == nullptr) return;
  const QString location = tabs_->open(list);
  if (formPageId && *formPageId != list.pageId) tabs_->close(*formPageId);
  goTo(location);
}

QCoro::Task<bool> confirmLeaveUnsaved(QWidget* context) {
  const auto catalogue = ui::l10n(context);
  co_return co_await ui::showTovraConfirmDialog(
      context, catalogue->tabsLeave(), catalogue->tabsLeaveUnsavedBody(), catalogue->tabsLeaveUnsavedTitle(),
      catalogue->tabsStay(), QStringLiteral("nav-back.leave"), true);
}

UnsavedChangesGuard::UnsavedChangesGuard(TabLeaveGuards* guards, const TabsController* tabs, QWidget* child,
                                         std::optional<QString> pageId, QWidget* parent)
    : QWidget(parent), guards_(guards), pageId_(std::move(pageId)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout->addWidget(child);
  if (tabs != nullptr) heldActive_ = tabs->state().activePageId;
  handle_ = std::make_shared<const LeaveGuard>(
      [self = QPointer<UnsavedChangesGuard>(this)] { return guardAnswer(self); });
  registerUnder(effectivePageId());
}

UnsavedChangesGuard::~UnsavedChangesGuard() {
  if (const std::optional<QString> id = effectivePageId(); id && guards_ != nullptr) {
    guards_->unregisterGuard(*id, handle_);
  }
}

void UnsavedChangesGuard::registerUnder(const std::optional<QString>& id) {
  if (id && guards_ != nullptr) guards_->registerGuard(*id, handle_);
}

void UnsavedChangesGuard::setPageId(std::optional<QString> pageId) {
  const std::optional<QString> before = effectivePageId();
  pageId_ = std::move(pageId);
  const std::optional<QString> after = effectivePageId();
  if (before == after) return;
  if (before && guards_ != nullptr) guards_->unregisterGuard(*before, handle_);
  registerUnder(after);
}

}  // namespace tovra::app::shell
