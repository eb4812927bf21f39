#pragma once
// Back steps of a tab and the history of visited and closed tabs: pure
// functions shared by the tab controller and the new-tab page.

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "app/shell/page_registry.h"
#include "app/shell/tabs_state.h"

namespace tovra::app::shell {

// One step back within a tab.
struct BackStep {
  // The tab that was active when the step was recorded, with the path it had
  // then; absent when no tab was active (the step leads home).
  std::optional<TovraPage> page;
  // The exact location to return to, query included.
  QString location;
  // The move that recorded this step opened the tab that holds it.
  bool opened = false;

  bool within(const QString& pageId) const { return page && page->pageId == pageId; }
};

inline constexpr std::size_t kMaxBackSteps = 50;
inline constexpr std::size_t kMaxVisits = 20;

struct TabVisit {
  TovraPage page;
  QDateTime time;
};

struct TabHistory {
  std::vector<TabVisit> recent;  // newest first, at most 20
  std::vector<TabVisit> closed;  // newest first, at most 20
};

// Appends a step; a list never exceeds 50 steps, the oldest fall away first.
std::vector<BackStep> pushBackStep(std::vector<BackStep> steps, BackStep step);
// The location without its query part.
QString bareBackPath(const QString& location);
// Whether the location's path has a segment that is exactly "new".
bool isBlankFormPath(const QString& location);
// The history after a change of the tabs from `previous` (absent for the
// first state) to `next` at time `time`.
TabHistory recordTabs(const TabHistory& history, const TabsState* previous, const TabsState& next,
                      const QDateTime& time);

// The record tab that a location under one of the record lists stands for
// ("edit-<kind>-<id>", titled with the id), or nothing.
std::optional<TovraPage> recordPageForLocation(const QString& location);
// Both paths, with a final "/edit" removed, are equal and name a record.
bool sameRecord(const QString& a, const QString& b);

}  // namespace tovra::app::shell
