#pragma once
// Leave guards: one optional question per tab ("may this tab be left?"),
// registered by the form on screen in that tab, and the navigation that asks
// it. Every way of leaving a tab on the user's behalf (tab bar, keys, the
// open-tabs sheet, the palette, close all, close others, back) goes through
// TabNavigator::leaveTab or one of the back functions, so no unsaved form is
// lost by a move that did not ask.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/shell/page_registry.h"
#include "app/shell/providers_core.h"
#include "app/shell/tabs.h"

namespace tovra::app::shell {

// Answers later whether the tab may be left.
using LeaveGuard = std::function<QCoro::Task<bool>()>;
// A registered guard; its identity decides what unregister removes.
using LeaveGuardHandle = std::shared_ptr<const LeaveGuard>;

class TabLeaveGuards {
 public:
  // Stores the guard for the page id, replacing an earlier one.
  LeaveGuardHandle registerGuard(const QString& pageId, LeaveGuard guard);
  void registerGuard(const QString& pageId, LeaveGuardHandle guard);
  // Removes the entry only when the stored guard is that same guard.
  void unregisterGuard(const QString& pageId, const LeaveGuardHandle& guard);
  bool has(const QString& pageId) const { return guards_.contains(pageId); }
  // Runs the stored guard; true at once when none is stored.
  QCoro::Task<bool> mayLeave(QString pageId);

 private:
  std::map<QString, LeaveGuardHandle> guards_;
};

// The app's one guard registry, made empty once per provider scope.
extern Provider<std::shared_ptr<TabLeaveGuards>> tabLeaveGuardProvider;

// One move away from (or within) the tab strip.
struct TabMove {
  enum class Kind { activate, next, previous, home, close, closeAll, closeOthers, open, retarget };
  Kind kind;
  QString pageId;                 // activate, close, closeOthers
  std::optional<TovraPage> page;  // open, retarget

  static TabMove activate(QString id) { return {Kind::activate, std::move(id), std::nullopt}; }
  static TabMove next() { return {Kind::next, {}, std::nullopt}; }
  static TabMove previous() { return {Kind::previous, {}, std::nullopt}; }
  static TabMove home() { return {Kind::home, {}, std::nullopt}; }
  static TabMove close(QString id) { return {Kind::close, std::move(id), std::nullopt}; }
  static TabMove closeAll() { return {Kind::closeAll, {}, std::nullopt}; }
  static TabMove closeOthers(QString keep) { return {Kind::closeOthers, std::move(keep), std::nullopt}; }
  static TabMove open(TovraPage page) { return {Kind::open, {}, std::move(page)}; }
  static TabMove retarget(TovraPage page) { return {Kind::retarget, {}, std::move(page)}; }
};

// Asks the leave guards before tab operations and hands the resulting
// location to the router. `view` is the asking view: when it has gone by the
// time a guard answers, nothing further happens.
class TabNavigator : public QObject {
  Q_OBJECT

 public:
  using Go = std::function<void(const QString& location)>;

  TabNavigator(TabsController* tabs, TabLeaveGuards* guards, Go go, QObject* parent = nullptr);

  TabsController* tabs() const { return tabs_; }
  TabLeaveGuards* guards() const { return guards_; }

  // The one tab-leaving operation: asks the guard of every tab that the move
  // leaves or closes (none when it stays on the active tab), then, when all
  // allow, the view is still there and the active tab did not change
  // meanwhile, applies the move and goes to its location. True when applied.
  QCoro::Task<bool> leaveTab(QPointer<QObject> view, TabMove move);

  // Steps back within the active tab, asking its guard. True when the back
  // request was handled (also when the guard refused); else runs `otherwise`.
  QCoro::Task<bool> stepBackGuarded(QPointer<QObject> view, std::function<void()> otherwise = {});
  // Back of a feature screen: a guarded step back, else (after asking the
  // active tab's guard) the fallback.
  QCoro::Task<> stepBackOr(QPointer<QObject> view, std::function<void()> otherwise);
  // The shell's back: a step back, else closing the active tab.
  QCoro::Task<> backOrCloseTab(QPointer<QObject> view);
  QCoro::Task<> closeTabGuarded(QPointer<QObject> view, QString pageId);
  // The active tab's guard, unless the active tab is the one to keep.
  QCoro::Task<bool> mayCloseActiveTab(std::optional<QString> keepId = std::nullopt);

  // After a form was saved (nothing to ask): to the record, closing the form.
  void leaveFormForRecord(const TovraPage& record, const QString& formPageId);
  // After a form was saved: to the list, closing the form tab when given.
  void leaveFormForList(const TovraPage& list, const std::optional<QString>& formPageId);

 private:
  void goTo(const std::optional<QString>& location);

  QPointer<TabsController> tabs_;
  TabLeaveGuards* guards_;
  Go go_;
};

// "Unsaved changes? Leave anyway?": true only when the user chose to leave.
QCoro::Task<bool> confirmLeaveUnsaved(QWidget* context);

// Wraps a form and registers its leave guard for a tab (the given page id,
// else the tab active when it is first shown) for as long as it exists.
class UnsavedChangesGuard : public QWidget {
  Q_OBJECT

 public:
  // `child` is shown unchanged; the guard takes ownership.
  UnsavedChangesGuard(TabLeaveGuards* guards, const TabsController* tabs, QWidget* child,
                      std::optional<QString> pageId = std::nullopt, QWidget* parent = nullptr);
  ~UnsavedChangesGuard() override;

  void setDirty(bool dirty) { dirty_ = dirty; }
  bool dirty() const { return dirty_; }
  void setPageId(std::optional<QString> pageId);
  std::optional<QString> effectivePageId() const { return pageId_ ? pageId_ : heldActive_; }

 private:
  void registerUnder(const std::optional<QString>& id);

  TabLeaveGuards* guards_;
  std::optional<QString> pageId_;
  std::optional<QString> heldActive_;
  bool dirty_ = false;
  LeaveGuardHandle handle_;
};

}  // namespace tovra::app::shell
