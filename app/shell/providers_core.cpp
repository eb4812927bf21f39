#include "app/shell/providers_core.h"

#include <algorithm>

namespace tovra::app::shell {
namespace {
ProviderContainer* processContainer = nullptr;
}

ProviderContainer::ProviderContainer(std::vector<Override> overrides) {
  for (auto& o : overrides) overrides_[o.provider] = std::move(o.makeElement);
}

ProviderContainer::~ProviderContainer() {
  *alive_ = false;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) (*it)->runDisposers();
  elements_.clear();
}

ProviderContainer& ProviderContainer::process() {
  if (processContainer == nullptr) processContainer = new ProviderContainer();
  return *processContainer;
}

ProviderContainer& ProviderContainer::makeProcess(std::vector<Override> overrides) {
  if (processContainer != nullptr) throw std::logic_error("the process's provider container exists already");
  processContainer = new ProviderContainer(std::move(overrides));
  return *processContainer;
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
  auto found = elements_.find(&provider);
  if (found == elements_.end()) return;
  std::vector<detail::ElementBase*> dirtied;
  markDirty(*found->second, dirtied);
  rebuildListened(dirtied);
}

void ProviderContainer::changed(detail::ElementBase& element) {
  auto listeners = element.changeListeners;
  for (auto& [id, listener] : listeners) {
    if (element.changeListeners.contains(id)) listener();
  }
  std::vector<detail::ElementBase*> dirtied;
  auto dependents = element.dependents;
  for (auto* dependent : dependents) markDirty(*dependent, dirtied);
  rebuildListened(dirtied);
}

void ProviderContainer::markDirty(detail::ElementBase& element, std::vector<detail::ElementBase*>& dirtied) {
  if (element.dirty) return;
  element.dirty = true;
  element.runDisposers();
  dirtied.push_back(&element);
  auto dependents = element.dependents;
  dependents.insert(element.futureDependents.begin(), element.futureDependents.end());
  for (auto* dependent : dependents) markDirty(*dependent, dirtied);
}

void ProviderContainer::rebuildListened(const std::vector<detail::ElementBase*>& dirtied) {
  for (auto* element : dirtied) {
    // Someone waiting for a settled value reads again (and so rebuilds).
    wakeWaiters(*element);
    if (!element->dirty || element->changeListeners.empty()) continue;
    if (!element->rebuild()) continue;
    auto listeners = element->changeListeners;
    for (auto& [id, listener] : listeners) {
      if (element->changeListeners.contains(id)) listener();
    }
  }
}

void ProviderContainer::addWaiter(detail::ElementBase& element, std::function<void()> wake) {
  waiters_[&element].push_back(std::move(wake));
}

void ProviderContainer::wakeWaiters(detail::ElementBase& element) {
  auto found = waiters_.find(&element);
  if (found == waiters_.end()) return;
  auto wakes = std::move(found->second);
  waiters_.erase(found);
  for (auto& wake : wakes) wake();
}

}  // namespace tovra::app::shell
