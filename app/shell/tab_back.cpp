#include "app/shell/tab_back.h"

#include <QStringList>
#include <algorithm>
#include <set>

namespace tovra::app::shell {
namespace {

struct RecordList {
  const char* listPath;
  const char* kind;
};

constexpr RecordList kRecordLists[] = {
    {"/app/inventory/products", "product"},  {"/app/sales/orders", "order"},
    {"/app/sales/invoices", "invoice"},      {"/app/sales/quotes", "quote"},
    {"/app/sales/customers", "customer"},    {"/app/purchasing/orders", "purchase"},
    {"/app/purchasing/suppliers", "supplier"},
};

QString withoutEdit(const QString& path) {
  static const QString edit = QStringLiteral("/edit");
  return path.endsWith(edit) ? path.left(path.size() - edit.size()) : path;
}

}  // namespace

std::vector<BackStep> pushBackStep(std::vector<BackStep> steps, BackStep step) {
  if (steps.size() >= kMaxBackSteps) {
    steps.erase(steps.begin(), steps.end() - static_cast<std::ptrdiff_t>(kMaxBackSteps - 1));
  }
  steps.push_back(std::move(step));
  return steps;
}

QString bareBackPath(const QString& location) {
  const qsizetype mark = location.indexOf('?');
  return mark < 0 ? location : location.left(mark);
}

bool isBlankFormPath(const QString& location) {
  const QStringList segments = bareBackPath(location).split('/');
  return segments.contains(QStringLiteral("new"));
}

TabHistory recordTabs(const TabHistory& history, const TabsState* previous, const TabsState& next,
                      const QDateTime& time) {
  TabHistory result;
  const TovraPage* active = next.activePage();
  const bool visit = active != nullptr &&
                     (previous == nullptr || previous->activePageId != next.activePageId ||
                      !previous->has(active->pageId));
  if (visit) {
    result.recent.push_back({*active, time});
    for (const TabVisit& old : history.recent) {
      if (result.recent.size() >= kMaxVisits) break;
      if (old.page.pageId != active->pageId) result.recent.push_back(old);
    }
  } else {
    result.recent = history.recent;
  }

  std::set<QString> justClosed;
  if (previous != nullptr) {
    for (const TovraPage& page : previous->openPages) {
      if (next.has(page.pageId) || page.pageId == QLatin1String("new-tab")) continue;
      if (!justClosed.insert(page.pageId).second) continue;
      result.closed.push_back({page, time});
    }
  }
  for (const TabVisit& old : history.closed) {
    if (next.has(old.page.pageId) || justClosed.contains(old.page.pageId)) continue;
    result.closed.push_back(old);
  }
  if (result.closed.size() > kMaxVisits) result.closed.resize(kMaxVisits);
  return result;
}

std::optional<TovraPage> recordPageForLocation(const QString& location) {
  for (const RecordList& list : kRecordLists) {
    const QString prefix = QString::fromLatin1(list.listPath) + '/';
    if (!location.startsWith(prefix)) continue;
    const QString rest = location.mid(prefix.size());
    if (rest.isEmpty() || rest == QLatin1String("new") || rest.contains('/')) continue;
    return recordTabPage(QStringLiteral("edit-%1-%2").arg(QLatin1String(list.kind), rest), location, rest);
  }
  return std::nullopt;
}

bool sameRecord(const QString& a, const QString& b) {
  const QString common = withoutEdit(a);
  return common == withoutEdit(b) && recordPageForLocation(common).has_value();
}

}  // namespace tovra::app::shell
