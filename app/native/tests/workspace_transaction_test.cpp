// Transactions of a workspace against a scripted call layer: call order,
// nesting, failures and rollbacks, writes from outside a running transaction,
// and two handles side by side.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "app/native/native_repository.h"
#include "app/native/tests/loop.h"
#include "app/native/tests/scripted_calls.h"
#include "app/native/workspace_transaction.h"

namespace tovra::app::native {
namespace {

using testing::ScriptedCalls;
using testing::spinUntil;
using testing::start;
using testing::startVoid;

using Log = std::vector<std::string>;

// A body that logs its start and end around one scripted write.
auto loggingBody(std::shared_ptr<ScriptedCalls> calls, std::string name, int result) {
  return [calls, name, result](WorkspaceTransactionContext tx) -> QCoro::Task<int> {
    calls->log.push_back(name + " starts in " + std::to_string(tx.handle.value_or(-1)));
    co_await calls->saveRow(*tx.handle, name, "{}", bridge::WriteKind::business);
    calls->log.push_back(name + " ends");
    co_return result;
  };
}

TEST(WorkspaceTransaction, BackToBackTransactionsRunOneAfterAnotherInCallOrder) {
  auto calls = std::make_shared<ScriptedCalls>();
  calls->hold("saveRow");
  auto first = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "first", 1)));
  auto second = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "second", 2)));
  ASSERT_TRUE(spinUntil([&] { return calls->waiting("saveRow"); }));
  testing::spinIdle();
  // The second has not begun while the first's write is still out.
  EXPECT_EQ(calls->count("begin"), 1u);
  calls->release("saveRow");
  ASSERT_TRUE(spinUntil([&] { return second->done; }));
  EXPECT_EQ(*first->value, 1);
  EXPECT_EQ(*second->value, 2);
  EXPECT_EQ(calls->log, (Log{"begin 7", "first starts in 7", "saveRow 7 first {} 0", "first ends", "commit 7 100",
                             "begin 7", "second starts in 7", "saveRow 7 second {} 0", "second ends",
                             "commit 7 101"}));
  EXPECT_FALSE(workspaceQueueBusy(7));
}

TEST(WorkspaceTransaction, ACallMadeInsideRunsInlineWithOneBeginAndOneCommit) {
  auto calls = std::make_shared<ScriptedCalls>();
  auto outer = start(runInWorkspaceTransaction(
      calls, 7, {}, [calls](WorkspaceTransactionContext tx) -> QCoro::Task<int> {
        int inner = co_await runInWorkspaceTransaction(calls, 7, tx, loggingBody(calls, "inner", 5));
        co_return inner + 1;
      }));
  ASSERT_TRUE(spinUntil([&] { return outer->done; }));
  EXPECT_EQ(outer->value, 6);
  EXPECT_EQ(calls->log,
            (Log{"begin 7", "inner starts in 7", "saveRow 7 inner {} 0", "inner ends", "commit 7 100"}));
}

TEST(WorkspaceTransaction, AFailedBodyIsRolledBackAndTheQueueGoesOn) {
  auto calls = std::make_shared<ScriptedCalls>();
  calls->failNext("rollback", "rollback refused");
  auto failing = start(runInWorkspaceTransaction(calls, 7, {}, [calls](WorkspaceTransactionContext tx) -> QCoro::Task<int> {
    co_await calls->saveRow(*tx.handle, "t", "{}", bridge::WriteKind::business);
    throw std::runtime_error("the sale does not balance");
  }));
  auto next = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "next", 3)));
  ASSERT_TRUE(spinUntil([&] { return next->done; }));
  // The caller sees the body's error, not the rollback's.
  EXPECT_EQ(failing->error, "the sale does not balance");
  EXPECT_EQ(next->value, 3);
  EXPECT_EQ(calls->log, (Log{"begin 7", "saveRow 7 t {} 0", "rollback 7 100", "begin 7", "next starts in 7",
                             "saveRow 7 next {} 0", "next ends", "commit 7 101"}));
  EXPECT_FALSE(workspaceQueueBusy(7));
}

TEST(WorkspaceTransaction, BeginAndCommitFailuresReachTheCallerWithoutRollback) {
  auto calls = std::make_shared<ScriptedCalls>();
  calls->failNext("begin", "workspace 7 is not open");
  auto refused = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "never", 0)));
  ASSERT_TRUE(spinUntil([&] { return refused->done; }));
  EXPECT_NE(refused->error.find("workspace 7 is not open"), std::string::npos);

  calls->log.clear();
  calls->failNext("commit", "TERMINAL_SALE_TRANSACTION_INCOMPLETE");
  auto uncommitted = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "sale", 1)));
  ASSERT_TRUE(spinUntil([&] { return uncommitted->done; }));
  EXPECT_NE(uncommitted->error.find("TERMINAL_SALE_TRANSACTION_INCOMPLETE"), std::string::npos);
  EXPECT_EQ(calls->count("rollback"), 0u);
}

TEST(WorkspaceTransaction, AWriteFromOutsideWaitsForTheRunningTransactionAndNeverJoinsIt) {
  auto calls = std::make_shared<ScriptedCalls>();
  std::shared_ptr<NativeWorkspace> workspace;
  {
    auto opened = start(NativeWorkspace::open("company", false, "/tmp/unused.sqlite", calls));
    ASSERT_TRUE(spinUntil([&] { return opened->done; }));
    workspace = *opened->value;
  }
  auto categories = workspace->repository(productCategoryEntityCodec, businessWrites());
  const auto category = [](const std::string& id) {
    return ProductCategoryEntity::fromJson(nlohmann::json{{"id", id},
                                                          {"company_id", "company"},
                                                          {"created_at", "2026-01-01T00:00:00Z"},
                                                          {"updated_at", "2026-01-01T00:00:00Z"},
                                                          {"version", 1},
                                                          {"name", id}});
  };

  calls->hold("readAll");  // the body waits on a read, holding the transaction open
  auto sale = startVoid(workspace->transaction([&](WorkspaceTransactionContext tx) -> QCoro::Task<void> {
    co_await categories.save(category("inside"), tx);
    co_await calls->readAll(*tx.handle, "marker");
    co_await categories.save(category("inside-late"), tx);
  }));
  ASSERT_TRUE(spinUntil([&] { return calls->waiting("readAll"); }));
  auto outside = startVoid(categories.save(category("outside")));
  testing::spinIdle();
  EXPECT_FALSE(outside->done);
  calls->release("readAll");
  ASSERT_TRUE(spinUntil([&] { return outside->done && sale->done; }));
  ASSERT_TRUE(sale->error.empty()) << sale->error;

  std::vector<std::string> order;
  for (const auto& entry : calls->log) {
    if (entry.rfind("saveRow", 0) == 0) order.push_back(entry.substr(0, entry.find(" {")));
    if (entry.rfind("begin", 0) == 0 || entry.rfind("commit", 0) == 0) order.push_back(entry);
  }
  EXPECT_EQ(order, (Log{"begin 7", "saveRow 7 product_categories", "saveRow 7 product_categories", "commit 7 100",
                        "saveRow 7 product_categories"}));
  EXPECT_NE(calls->log.back().find("\"outside\""), std::string::npos);
}

TEST(WorkspaceTransaction, TransactionsOfTwoHandlesRunAtTheSameTime) {
  auto calls = std::make_shared<ScriptedCalls>();
  calls->hold("saveRow");
  auto one = start(runInWorkspaceTransaction(calls, 7, {}, loggingBody(calls, "seven", 1)));
  auto two = start(runInWorkspaceTransaction(calls, 8, {}, [calls](WorkspaceTransactionContext) -> QCoro::Task<int> {
    calls->log.push_back("eight runs");
    co_return 2;
  }));
  ASSERT_TRUE(spinUntil([&] { return two->done; }));
  EXPECT_FALSE(one->done);
  calls->release("saveRow");
  ASSERT_TRUE(spinUntil([&] { return one->done; }));
  EXPECT_EQ(two->value, 2);
  EXPECT_FALSE(workspaceQueueBusy(7));
  EXPECT_FALSE(workspaceQueueBusy(8));
}

}  // namespace
}  // namespace tovra::app::native
