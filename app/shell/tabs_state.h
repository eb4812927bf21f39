#pragma once
// The open tabs of the back office and the active one.

#include <QString>
#include <optional>
#include <vector>

#include "app/shell/page_registry.h"

namespace tovra::app::shell {

struct TabsState {
  // In strip order; at most one page per page id.
  std::vector<TovraPage> openPages;
  // Absent: no tab is active and the home page shows.
  std::optional<QString> activePageId;

  TabsState copyWith(std::optional<QString> active, std::vector<TovraPage> pages) const {
    return TabsState{std::move(pages), std::move(active)};
  }
  // Index of the tab with that page id, or -1.
  int indexOf(const QString& pageId) const {
    for (std::size_t i = 0; i < openPages.size(); ++i) {
      if (openPages[i].pageId == pageId) return static_cast<int>(i);
    }
    return -1;
  }
  bool has(const QString& pageId) const { return indexOf(pageId) >= 0; }
  const TovraPage* page(const QString& pageId) const {
    const int i = indexOf(pageId);
    return i < 0 ? nullptr : &openPages[static_cast<std::size_t>(i)];
  }
  const TovraPage* activePage() const { return activePageId ? page(*activePageId) : nullptr; }
};

}  // namespace tovra::app::shell
