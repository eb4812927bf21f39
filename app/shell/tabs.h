#pragma once
// TabsController: the state behind the tab strip: the open tabs, the active
// one, each tab's back steps and the visit history. It never navigates by
// itself: every operation that moves the user returns the location to go to
// (and holds it as the pending location until the router reports it), and
// the caller hands it to the router. Runs on the GUI thread only.
//
// Callers that leave a tab on the user's behalf (tab bar, keys, open-tabs
// sheet, palette, close all or others) go through TabNavigator
// (tab_leave_guard.h), which asks the tab's leave guard first.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/shell/page_registry.h"
#include "app/shell/providers_core.h"
#include "app/shell/tab_back.h"
#include "app/shell/tabs_state.h"

namespace tovra::app::shell {

class TabsController : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  // Starts from the initial route: one tab for a registered page or a record
  // location other than the home page, else no tab.
  explicit TabsController(const QString& initialRoute, QObject* parent = nullptr, Clock clock = {});

  const TabsState& state() const { return state_; }
  const TabHistory& history() const { return history_; }
  // The back steps of a tab, oldest first.
  std::vector<BackStep> backSteps(const QString& pageId) const;
  const std::optional<QString>& pendingLocation() const { return pending_; }
  static QString homePath();

  QString open(const TovraPage& page);
  QString retarget(const TovraPage& page);
  QString replace(const QString& pageId, const TovraPage& page);
  void rename(const QString& pageId, const QString& title);
  std::optional<QString> close(const QString& pageId);
  QString closeAll();
  std::optional<QString> closeOthers(const QString& pageId);
  QString home();
  std::optional<QString> activate(const QString& pageId);
  std::optional<QString> next();
  std::optional<QString> previous();
  void noteLocation(const QString& location);
  std::optional<QString> stepBack();
  bool canStepBack();
  void restore(const TabsState& state);

 signals:
  // The tabs or the history changed.
  void changed();

 private:
  QString standingLocation() const;
  void recordBackStepFor(const TovraPage& page);
  void dropBlankForms(const QString& pageId);
  // Installs a new state: updates the history, drops the back steps of
  // closed tabs and notifies.
  void setState(TabsState next);
  QString go(QString location);

  Clock clock_;
  TabsState state_;
  TabHistory history_;
  std::map<QString, std::vector<BackStep>> backSteps_;
  std::optional<QString> noted_;
  std::optional<QString> notedTab_;
  std::optional<QString> pending_;
};

// The tab controller of a provider scope, started from the initial route.
extern Provider<std::shared_ptr<TabsController>> tabsProvider;
// The tab history; readers are rebuilt whenever the tabs change.
extern Provider<TabHistory> tabHistoryProvider;

}  // namespace tovra::app::shell
