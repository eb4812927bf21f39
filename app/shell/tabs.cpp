#include "app/shell/tabs.h"

#include <algorithm>

namespace tovra::app::shell {

TabsController::TabsController(const QString& initialRoute, QObject* parent, Clock clock)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
  std::optional<TovraPage> first;
  if (const TovraPage* page = tovraPageForPath(initialRoute)) {
    first = *page;
  } else {
    first = recordPageForLocation(initialRoute);
  }
  if (first && first->pageId != QLatin1String("homepage")) {
    state_.openPages.push_back(*first);
    state_.activePageId = first->pageId;
  }
  history_ = recordTabs(history_, nullptr, state_, clock_());
}

QString TabsController::homePath() {
  const TovraPage* home = tovraPageById(QStringLiteral("homepage"));
  return home != nullptr ? home->path : QStringLiteral("/app/home");
}

std::vector<BackStep> TabsController::backSteps(const QString& pageId) const {
  const auto it = backSteps_.find(pageId);
  return it == backSteps_.end() ? std::vector<BackStep>{} : it->second;
}

QString TabsController::standingLocation() const {
  if (pending_) return *pending_;
  if (noted_ && notedTab_ && notedTab_ == state_.activePageId) return *noted_;
  if (const TovraPage* active = state_.activePage()) return active->path;
  return homePath();
}

void TabsController::recordBackStepFor(const TovraPage& page) {
  const TovraPage* active = state_.activePage();
  const QString standing = standingLocation();
  if (!isBlankFormPath(standing)) {
    if (active != nullptr && active->pageId == page.pageId) {
      if (bareBackPath(standing) == bareBackPath(page.path)) return;
      backSteps_[page.pageId] = pushBackStep(backSteps(page.pageId), BackStep{*active, standing, false});
    } else {
      std::optional<TovraPage> from = active != nullptr ? std::optional<TovraPage>(*active) : std::nullopt;
      backSteps_[page.pageId] =
          pushBackStep(backSteps(page.pageId), BackStep{std::move(from), standing, !state_.has(page.pageId)});
    }
    return;
  }
  // Leaving a blank form for a new tab: the new tab inherits the form tab's
  // history, and the form itself is not recorded.
  if (active != nullptr && active->pageId != page.pageId && !state_.has(page.pageId)) {
    backSteps_[page.pageId] = backSteps(active->pageId);
  }
}

void TabsController::setState(TabsState next) {
  const TabsState previous = std::move(state_);
  state_ = std::move(next);
  history_ = recordTabs(history_, &previous, state_, clock_());
  for (auto it = backSteps_.begin(); it != backSteps_.end();) {
    it = state_.has(it->first) ? std::next(it) : backSteps_.erase(it);
  }
  emit changed();
}

QString TabsController::go(QString location) {
  pending_ = location;
  return location;
}

QString TabsController::open(const TovraPage& page) {
  recordBackStepFor(page);
  TabsState next = state_;
  const int index = next.indexOf(page.pageId);
  if (index < 0) {
    next.openPages.push_back(page);
  } else {
    TovraPage& tab = next.openPages[static_cast<std::size_t>(index)];
    // A record's page and its edit form share the tab: it turns into the
    // other in place and keeps its title. Any other page keeps its path.
    if (tab.path != page.path && sameRecord(tab.path, page.path)) {
      tab = recordTabPage(tab.pageId, page.path, tab.title);
    }
  }
  next.activePageId = page.pageId;
  setState(std::move(next));
  return go(page.path);
}

QString TabsController::retarget(const TovraPage& page) {
  recordBackStepFor(page);
  TabsState next = state_;
  const int index = next.indexOf(page.pageId);
  if (index < 0) {
    next.openPages.push_back(page);
  } else {
    next.openPages[static_cast<std::size_t>(index)] = page;
  }
  next.activePageId = page.pageId;
  setState(std::move(next));
  return go(page.path);
}

QString TabsController::replace(const QString& pageId, const TovraPage& page) {
  if (pageId == page.pageId) return retarget(page);
  const int index = state_.indexOf(pageId);
  if (index < 0) return open(page);
  const TovraPage* existing = state_.page(page.pageId);
  const std::optional<QString> existingPath =
      existing != nullptr ? std::optional<QString>(existing->path) : std::nullopt;
  if (!existingPath) {
    std::vector<BackStep> inherited;
    for (const BackStep& step : backSteps(pageId)) {
      if (!step.within(pageId)) inherited.push_back(step);
    }
    backSteps_[page.pageId] = std::move(inherited);
  }
  TabsState next = state_;
  if (existingPath) {
    next.openPages.erase(next.openPages.begin() + index);
  } else {
    next.openPages[static_cast<std::size_t>(index)] = page;
  }
  next.activePageId = page.pageId;
  setState(std::move(next));
  return go(existingPath.value_or(page.path));
}

void TabsController::rename(const QString& pageId, const QString& title) {
  TabsState next = state_;
  bool changedAny = false;
  for (TovraPage& tab : next.openPages) {
    if (tab.pageId != pageId || tab.title == title) continue;
    tab = recordTabPage(tab.pageId, tab.path, title);
    changedAny = true;
  }
  if (changedAny) setState(std::move(next));
}

std::optional<QString> TabsController::close(const QString& pageId) {
  const int index = state_.indexOf(pageId);
  if (index < 0) return std::nullopt;
  TabsState next = state_;
  next.openPages.erase(next.openPages.begin() + index);
  if (state_.activePageId != pageId) {
    setState(std::move(next));
    return std::nullopt;
  }
  if (next.openPages.empty()) {
    setState(TabsState{std::move(next.openPages), std::nullopt});
    return go(homePath());
  }
  const std::size_t at = std::min(static_cast<std::size_t>(index), next.openPages.size() - 1);
  next.activePageId = next.openPages[at].pageId;
  const QString path = next.openPages[at].path;
  setState(std::move(next));
  return go(path);
}

QString TabsController::closeAll() {
  setState(TabsState{});
  return go(homePath());
}

std::optional<QString> TabsController::closeOthers(const QString& pageId) {
  const TovraPage* keep = state_.page(pageId);
  if (keep == nullptr) return std::nullopt;
  TabsState next{{*keep}, pageId};
  const QString path = keep->path;
  setState(std::move(next));
  return go(path);
}

QString TabsController::home() {
  setState(TabsState{state_.openPages, std::nullopt});
  return go(homePath());
}

std::optional<QString> TabsController::activate(const QString& pageId) {
  const TovraPage* tab = state_.page(pageId);
  if (tab == nullptr) return std::nullopt;
  const QString path = tab->path;
  TabsState next = state_;
  next.activePageId = pageId;
  setState(std::move(next));
  return go(path);
}

std::optional<QString> TabsController::next() {
  const int count = static_cast<int>(state_.openPages.size());
  if (count == 0) return std::nullopt;
  const int active = state_.activePageId ? state_.indexOf(*state_.activePageId) : -1;
  const int target = active < 0 ? 0 : (active + 1) % count;
  return activate(state_.openPages[static_cast<std::size_t>(target)].pageId);
}

std::optional<QString> TabsController::previous() {
  const int count = static_cast<int>(state_.openPages.size());
  if (count == 0) return std::nullopt;
  const int active = state_.activePageId ? state_.indexOf(*state_.activePageId) : -1;
  const int target = active < 0 ? count - 1 : (active - 1 + count) % count;
  return activate(state_.openPages[static_cast<std::size_t>(target)].pageId);
}

void TabsController::noteLocation(const QString& location) {
  if (pending_) {
    // A report of the location shown before the last operation is stale.
    if (location != bareBackPath(*pending_) && noted_ && location == *noted_) return;
    pending_.reset();
  } else if (state_.activePageId && notedTab_ == state_.activePageId && noted_ && *noted_ != location &&
             !isBlankFormPath(*noted_)) {
    // A move inside the active tab.
    const QString& active = *state_.activePageId;
    backSteps_[active] = pushBackStep(backSteps(active), BackStep{*state_.activePage(), *noted_, false});
  }
  noted_ = location;
  notedTab_ = state_.activePageId;
}

void TabsController::dropBlankForms(const QString& pageId) {
  const auto it = backSteps_.find(pageId);
  if (it == backSteps_.end()) return;
  std::vector<BackStep>& steps = it->second;
  while (!steps.empty()) {
    const BackStep& last = steps.back();
    if (!isBlankFormPath(last.location)) break;
    // A step into a blank form that is still open in another tab stays.
    if (last.page && last.page->pageId != pageId && state_.has(last.page->pageId)) break;
    steps.pop_back();
  }
}

std::optional<QString> TabsController::stepBack() {
  if (!state_.activePageId) return std::nullopt;
  const QString activeId = *state_.activePageId;
  dropBlankForms(activeId);
  const auto it = backSteps_.find(activeId);
  if (it == backSteps_.end() || it->second.empty()) return std::nullopt;
  const BackStep step = it->second.back();
  it->second.pop_back();

  TabsState next = state_;
  const int activeIndex = next.indexOf(activeId);
  if (step.page && step.within(activeId)) {
    TovraPage& tab = next.openPages[static_cast<std::size_t>(activeIndex)];
    if (tab.path != step.page->path) {
      TovraPage moved = *step.page;
      moved.title = tab.title;
      tab = std::move(moved);
    }
    setState(std::move(next));
    return go(step.location);
  }
  if (step.opened) next.openPages.erase(next.openPages.begin() + activeIndex);
  if (!step.page) {
    setState(TabsState{std::move(next.openPages), std::nullopt});
    return go(homePath());
  }
  if (!next.has(step.page->pageId)) {
    const std::size_t at = std::min(static_cast<std::size_t>(activeIndex), next.openPages.size());
    next.openPages.insert(next.openPages.begin() + static_cast<std::ptrdiff_t>(at), *step.page);
  }
  next.activePageId = step.page->pageId;
  setState(std::move(next));
  return go(step.location);
}

bool TabsController::canStepBack() {
  if (!state_.activePageId) return false;
  dropBlankForms(*state_.activePageId);
  const auto it = backSteps_.find(*state_.activePageId);
  return it != backSteps_.end() && !it->second.empty();
}

void TabsController::restore(const TabsState& state) {
  backSteps_.clear();
  noted_.reset();
  notedTab_.reset();
  pending_.reset();
  setState(state);
}

Provider<std::shared_ptr<TabsController>> tabsProvider("tabsProvider", [](Ref&) {
  return std::make_shared<TabsController>(tovraInitialRoute());
});

Provider<TabHistory> tabHistoryProvider("tabHistoryProvider", [](Ref& ref) {
  const std::shared_ptr<TabsController> tabs = ref.watch(tabsProvider);
  ProviderContainer* container = &ref.container();
  const QMetaObject::Connection connection =
      QObject::connect(tabs.get(), &TabsController::changed, [container] { container->invalidate(tabHistoryProvider); });
  ref.onDispose([connection] { QObject::disconnect(connection); });
  return tabs->history();
});

}  // namespace tovra::app::shell
