// The change feed and re-reading watches against a scripted call layer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "app/native/native_workspace.h"
#include "app/native/tests/loop.h"
#include "app/native/tests/scripted_calls.h"

namespace tovra::app::native {
namespace {

using testing::ScriptedCalls;
using testing::spinIdle;
using testing::spinUntil;
using testing::start;
using testing::startVoid;

struct Fixture {
  std::shared_ptr<ScriptedCalls> calls = std::make_shared<ScriptedCalls>();
  std::shared_ptr<NativeWorkspace> workspace;
  int reads = 0;

  Fixture() {
    auto opened = start(NativeWorkspace::open("company", false, "/tmp/unused.sqlite", calls));
    spinUntil([&] { return opened->done; });
    workspace = *opened->value;
  }

  // A read through the scripted readAll of `table` that answers how many
  // reads have run.
  std::function<QCoro::Task<int>()> counter(std::string table) {
    return [this, table]() -> QCoro::Task<int> {
      co_await calls->readAll(workspace->handle(), table);
      co_return ++reads;
    };
  }
};

// Reads every value the watch has delivered so far.
template <class T>
std::vector<T> drain(WatchStream<T>& watch) {
  std::vector<T> values;
  while (watch.buffered() > 0) {
    auto next = start([&]() -> QCoro::Task<std::optional<T>> { co_return co_await watch.next(); }());
    spinUntil([&] { return next->done; });
    if (next->value && *next->value) values.push_back(**next->value);
  }
  return values;
}

TEST(WorkspaceChanges, OneFeedServesEveryWatchAndTheRegistrationTicksNothing) {
  Fixture f;
  auto products = f.workspace->watching<int>("products", f.counter("products"));
  auto everything = f.workspace->watchingEveryCommit<int>(f.counter("any"));
  products.listen();
  everything.listen();
  EXPECT_EQ(f.calls->count("watchTables"), 1u);
  f.calls->push({});  // registered
  ASSERT_TRUE(spinUntil([&] { return products.buffered() == 1 && everything.buffered() == 1; }));
  spinIdle();
  EXPECT_EQ(products.reads() + everything.reads(), 2);  // the first values only

  // A commit of a table nobody watches still ticks the any-commit watch once.
  f.calls->push({"customers"});
  ASSERT_TRUE(spinUntil([&] { return everything.buffered() == 2; }));
  spinIdle();
  EXPECT_EQ(products.reads(), 1);
  f.calls->push({"products", "customers"});
  ASSERT_TRUE(spinUntil([&] { return products.buffered() == 2 && everything.buffered() == 3; }));
  EXPECT_EQ(f.calls->count("watchTables"), 1u);
}

TEST(WorkspaceChanges, TicksThatArriveDuringAReadGiveExactlyOneMoreRead) {
  Fixture f;
  auto watch = f.workspace->watching<int>("stock_movements", f.counter("stock_movements"));
  watch.listen();
  f.calls->push({});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 1; }));

  f.calls->hold("readAll");
  f.calls->push({"stock_movements"});
  ASSERT_TRUE(spinUntil([&] { return f.calls->waiting("readAll"); }));
  for (int i = 0; i < 3; ++i) f.calls->push({"stock_movements"});
  spinIdle();
  EXPECT_EQ(watch.reads(), 2);  // the first value and the read being held
  f.calls->release("readAll");
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 3; }));
  spinIdle();
  EXPECT_EQ(watch.reads(), 3);
  EXPECT_EQ(drain(watch), (std::vector<int>{1, 2, 3}));
}

TEST(WorkspaceChanges, AFailedReadIsDeliveredAndTheNextTickReadsAgain) {
  Fixture f;
  auto watch = f.workspace->watching<int>("products", f.counter("products"));
  watch.listen();
  f.calls->push({});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 1; }));
  f.calls->failNext("readAll", "disk I/O error");
  f.calls->push({"products"});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 2; }));
  f.calls->push({"products"});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 3; }));
  auto first = start([&]() -> QCoro::Task<std::optional<int>> { co_return co_await watch.next(); }());
  auto failed = start([&]() -> QCoro::Task<std::optional<int>> { co_return co_await watch.next(); }());
  auto third = start([&]() -> QCoro::Task<std::optional<int>> { co_return co_await watch.next(); }());
  ASSERT_TRUE(spinUntil([&] { return third->done; }));
  EXPECT_EQ(first->value, std::optional<int>(1));
  EXPECT_NE(failed->error.find("disk I/O error"), std::string::npos);
  EXPECT_EQ(third->value, std::optional<int>(2));
}

TEST(WorkspaceChanges, WatchingTablesSubscribesToANamedTableOnce) {
  Fixture f;
  auto watch = f.workspace->watchingTables<int>({"sales_orders", "products", "sales_orders"}, f.counter("report"));
  watch.listen();
  f.calls->push({});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 1; }));
  EXPECT_EQ(f.workspace->changes().ticks("sales_orders")->listenerCount(), 1u);
  f.calls->push({"sales_orders"});
  ASSERT_TRUE(spinUntil([&] { return watch.buffered() == 2; }));
  watch.cancel();
  EXPECT_EQ(f.workspace->changes().ticks("sales_orders")->listenerCount(), 0u);
}

TEST(WorkspaceChanges, AFeedThatEndsBeforeRegisteringFailsEveryWatchForGood) {
  Fixture f;
  auto first = f.workspace->watching<int>("products", f.counter("products"));
  first.listen();
  f.calls->endFeed();
  auto value = start([&]() -> QCoro::Task<std::optional<int>> { co_return co_await first.next(); }());
  ASSERT_TRUE(spinUntil([&] { return value->done; }));
  EXPECT_EQ(value->error, "the change stream ended before it was registered");

  auto later = f.workspace->watching<int>("products", f.counter("products"));
  auto again = start([&]() -> QCoro::Task<std::optional<int>> { co_return co_await later.next(); }());
  ASSERT_TRUE(spinUntil([&] { return again->done; }));
  EXPECT_EQ(again->error, "the change stream ended before it was registered");
  EXPECT_EQ(f.calls->count("watchTables"), 1u);
  EXPECT_EQ(f.reads, 0);
}

TEST(WorkspaceChanges, CloseWaitsForRegistrationBeforeStoppingAndRunsOnce) {
  Fixture f;
  auto watch = f.workspace->watching<int>("products", f.counter("products"));
  watch.listen();
  auto closing = startVoid(f.workspace->close());
  auto second = startVoid(f.workspace->close());
  spinIdle();
  EXPECT_TRUE(second->done);
  EXPECT_EQ(f.calls->count("stopWatching"), 0u);  // still registering
  f.calls->push({});
  ASSERT_TRUE(spinUntil([&] { return closing->done; }));
  EXPECT_EQ(f.calls->count("stopWatching"), 1u);
  EXPECT_EQ(f.calls->count("close"), 1u);

  auto afterwards = startVoid(f.workspace->changes().start());
  ASSERT_TRUE(spinUntil([&] { return afterwards->done; }));
  EXPECT_EQ(afterwards->error, "this workspace has been closed");
}

}  // namespace
}  // namespace tovra::app::native
