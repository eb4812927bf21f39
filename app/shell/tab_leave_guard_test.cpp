#include "app/shell/tab_leave_guard.h"

#include <QApplication>
#include <QCoroSignal>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tovra::app::shell {
namespace {

// A guard whose answer the test gives later.
class Answer : public QObject {
  Q_OBJECT
 signals:
  void given(bool allowed);
};

QCoro::Task<bool> waitFor(Answer* answer) { co_return co_await qCoro(answer, &Answer::given); }

QCoro::Task<bool> immediately(bool allowed) { co_return allowed; }

const TovraPage& page(const char* id) { return *tovraPageById(id); }

struct GuardFixture : ::testing::Test {
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) { went << location; }};
  int asked = 0;

  GuardFixture() {
    for (const char* id : {"customer-list", "product-list", "invoice-list"}) tabs.noteLocation(tabs.open(page(id)));
  }
  // A guard on the tab that counts its questions and answers `allowed`.
  LeaveGuardHandle guard(const char* pageId, bool allowed) {
    return guards.registerGuard(pageId, [this, allowed] {
      ++asked;
      return immediately(allowed);
    });
  }
  // Runs a move to its end (every guard here answers at once).
  bool run(TabMove move) {
    bool applied = false;
    [&]() -> QCoro::Task<> { applied = co_await navigator.leaveTab(nullptr, std::move(move)); }();
    return applied;
  }
};

TEST_F(GuardFixture, EveryWayOfLeavingTheActiveTabAsksItsGuard) {
  struct Case {
    const char* name;
    TabMove move;
  };
  const std::vector<Case> cases = {
      {"tab bar", TabMove::activate("customer-list")}, {"ctrl+tab", TabMove::next()},
      {"ctrl+shift+tab", TabMove::previous()},          {"home", TabMove::home()},
      {"close", TabMove::close("invoice-list")},        {"close all", TabMove::closeAll()},
      {"close others", TabMove::closeOthers("customer-list")},
      {"palette", TabMove::open(page("expenses"))},
  };
  for (const Case& c : cases) {
    const TabsState before = tabs.state();
    asked = 0;
    went.clear();
    guard("invoice-list", false);
    EXPECT_FALSE(run(c.move)) << c.name;
    EXPECT_EQ(asked, 1) << c.name;
    EXPECT_TRUE(went.isEmpty()) << c.name;
    EXPECT_EQ(tabs.state().activePageId, before.activePageId) << c.name;
    EXPECT_EQ(tabs.state().openPages.size(), before.openPages.size()) << c.name;
  }
  // Allowed, the move happens and the router is told.
  guard("invoice-list", true);
  EXPECT_TRUE(run(TabMove::activate("customer-list")));
  EXPECT_EQ(went, QStringList{"/app/sales/customers"});
}

TEST_F(GuardFixture, StayingOnTheActiveTabAsksNothing) {
  guard("invoice-list", false);
  EXPECT_TRUE(run(TabMove::activate("invoice-list")));
  EXPECT_TRUE(run(TabMove::closeOthers("invoice-list")));  // the kept tab is not left
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(tabs.state().openPages.size(), 1u);
}

TEST_F(GuardFixture, ClosingAllAlsoAsksFormsKeptInOtherTabs) {
  guard("customer-list", false);
  EXPECT_FALSE(run(TabMove::closeAll()));
  EXPECT_EQ(tabs.state().openPages.size(), 3u);
}

TEST_F(GuardFixture, RegistrationsReplaceAndOnlyTheOwnerUnregisters) {
  const LeaveGuardHandle first = guard("invoice-list", true);
  const LeaveGuardHandle second = guard("invoice-list", false);
  guards.unregisterGuard("invoice-list", first);  // the earlier form goes
  EXPECT_FALSE(run(TabMove::home()));           // the later guard still answers
  guards.unregisterGuard("invoice-list", second);
  EXPECT_TRUE(run(TabMove::home()));
}

TEST_F(GuardFixture, CloseTabGuardedNavigatesOnlyForTheActiveTab) {
  [&]() -> QCoro::Task<> { co_await navigator.closeTabGuarded(nullptr, "customer-list"); }();
  EXPECT_TRUE(went.isEmpty());
  [&]() -> QCoro::Task<> { co_await navigator.closeTabGuarded(nullptr, "invoice-list"); }();
  EXPECT_EQ(went, QStringList{"/app/inventory/products"});
}

TEST_F(GuardFixture, BackWithoutStepsAsksOnceThenFallsBack) {
  tabs.restore(tabs.state());  // no back steps left
  guard("invoice-list", true);
  int fallbacks = 0;
  [&]() -> QCoro::Task<> { co_await navigator.stepBackOr(nullptr, [&] { ++fallbacks; }); }();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fallbacks, 1);

  asked = 0;
  guard("invoice-list", false);
  [&]() -> QCoro::Task<> { co_await navigator.stepBackOr(nullptr, [&] { ++fallbacks; }); }();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fallbacks, 1);  // refused: no fallback
}

TEST_F(GuardFixture, AnswerAfterTheViewWentOrTheTabChangedDoesNothing) {
  Answer answer;
  guards.registerGuard("invoice-list", [&answer] { return waitFor(&answer); });
  auto* view = new QObject;
  std::optional<bool> applied;
  // The coroutine outlives this statement: keep its closure alive.
  auto closeAll = [&]() -> QCoro::Task<> { applied = co_await navigator.leaveTab(view, TabMove::closeAll()); };
  auto first = closeAll();
  delete view;
  emit answer.given(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(applied, false);
  EXPECT_EQ(tabs.state().openPages.size(), 3u);

  // The active tab changed while the guard was asking.
  applied.reset();
  auto closeOthers = [&]() -> QCoro::Task<> {
    applied = co_await navigator.leaveTab(nullptr, TabMove::closeOthers("product-list"));
  };
  auto second = closeOthers();
  tabs.activate("customer-list");
  emit answer.given(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(applied, false);
  EXPECT_EQ(tabs.state().openPages.size(), 3u);
}

TEST_F(GuardFixture, MayCloseActiveTabKeepsTheChosenTabWithoutAsking) {
  guard("invoice-list", false);
  bool may = false;
  [&]() -> QCoro::Task<> { may = co_await navigator.mayCloseActiveTab(QString("invoice-list")); }();
  EXPECT_TRUE(may);
  EXPECT_EQ(asked, 0);
  [&]() -> QCoro::Task<> { may = co_await navigator.mayCloseActiveTab(); }();
  EXPECT_FALSE(may);
}

TEST_F(GuardFixture, UnsavedChangesGuardAsksOnlyWhenDirty) {
  QWidget window;
  window.resize(900, 600);
  window.show();
  auto* form = new UnsavedChangesGuard(&guards, &tabs, new QWidget, std::nullopt, &window);
  ASSERT_EQ(form->effectivePageId(), "invoice-list");  // the tab active when it was shown

  EXPECT_TRUE(run(TabMove::activate("product-list")));  // clean: no dialog
  EXPECT_EQ(window.findChild<QPushButton*>("nav-back.leave"), nullptr);
  tabs.activate("invoice-list");

  form->setDirty(true);
  for (const bool leave : {false, true}) {
    std::optional<bool> applied;
    auto leaveForm = [&]() -> QCoro::Task<> {
      applied = co_await navigator.leaveTab(&window, TabMove::activate("product-list"));
    };
    auto task = leaveForm();
    auto* button = window.findChild<QPushButton*>(leave ? "nav-back.leave" : "tovra.dialog.cancel");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(window.findChild<QPushButton*>("nav-back.leave")->text(), "Leave");
    button->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(applied, leave);
    EXPECT_EQ(tabs.state().activePageId, leave ? "product-list" : "invoice-list");
  }

  delete form;
  EXPECT_FALSE(guards.has("invoice-list"));
}

}  // namespace
}  // namespace tovra::app::shell


#include "tab_leave_guard_test.moc"
