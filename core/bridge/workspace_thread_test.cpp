// The job runner on private workspace threads, so that a test can also stop
// one.
#include "core/bridge/workspace_thread.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tovra::bridge {
namespace {

using namespace std::chrono_literals;

// Waits (bounded) until `done` holds; the tests never assert a time.
template <class Pred>
bool eventually(Pred done) {
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

std::string fault_text(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no exception)";
}

class WorkspaceThreadTest : public ::testing::Test {
 protected:
  // Runs `body(Store&)` on the workspace thread against the test workspace.
  template <class Body>
  auto run_store(Body body) {
    return run_on(*thread_, [this, body = std::move(body)](WorkspaceRegistry& registry) mutable {
      OpenWorkspace* workspace = registry.find(handle_);
      if (workspace == nullptr) throw std::logic_error("the test workspace is gone");
      return body(*workspace->store);
    });
  }
  void SetUp() override {
    thread_ = WorkspaceThread::start("tovra-ws-test");
    auto opened = run_on(*thread_, [](WorkspaceRegistry& registry) {
      return registry_open_memory_store(registry, "company-1");
    });
    ASSERT_TRUE(opened) << opened.error().text();
    handle_ = *opened;
    run_store(
        [](store::Store& store) { ASSERT_TRUE(store.connection().exec("CREATE TABLE scratch(n INTEGER)")); });
  }
  void TearDown() override {
    thread_->shut_down();
    thread_->wait_ended();
  }

  std::int64_t scratch_rows() {
    return run_store(
        [](store::Store& store) { return *store.connection().query_int64("SELECT COUNT(*) FROM scratch"); });
  }

  std::shared_ptr<WorkspaceThread> thread_;
  std::int64_t handle_ = 0;
};

TEST_F(WorkspaceThreadTest, JobsRunInTheOrderTheyWereQueued) {
  std::vector<int> seen;  // touched only on the workspace thread
  for (int i = 0; i < 200; ++i) {
    WorkspaceJob job;
    job.run = [&seen, i](WorkspaceRegistry&) { seen.push_back(i); };
    ASSERT_TRUE(thread_->queue(std::move(job)));
  }
  std::vector<int> result = run_on(*thread_, [&seen](WorkspaceRegistry&) { return seen; });
  ASSERT_EQ(result.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(result[static_cast<size_t>(i)], i);
}

TEST_F(WorkspaceThreadTest, AThrowingJobLeavesNoSavepointOpenAndTheNextJobWorks) {
  std::string text = fault_text([&] {
    run_store([](store::Store& store) {
      auto guard = store::SavepointGuard::begin(store);
      if (!guard) throw std::logic_error("no savepoint");
      (void)store.connection().exec("INSERT INTO scratch VALUES (1)");
      throw std::runtime_error("the job's own fault");
      return 0;
    });
  });
  EXPECT_EQ(text, "the job's own fault");

  auto state = run_store([](store::Store& store) {
    return std::make_pair(store.savepoint_depth(), store.connection().in_transaction());
  });
  EXPECT_EQ(state, std::make_pair(0u, false));
  EXPECT_EQ(scratch_rows(), 0);

  auto written = run_store([](store::Store& store) {
    return store::store_in_savepoint(store, [&]() -> store::StoreResult<void> {
      auto r = store.connection().exec("INSERT INTO scratch VALUES (2)");
      if (!r) return std::unexpected(store::StoreError(r.error()));
      return {};
    });
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(scratch_rows(), 1);

  // A job that waits for another job fails instead of hanging the thread.
  EXPECT_EQ(fault_text([&] {
              run_on(*thread_, [this](WorkspaceRegistry&) {
                return run_on(*thread_, [](WorkspaceRegistry&) { return 1; });
              });
            }),
            "a workspace job cannot wait for another workspace job; it would wait for itself");
  EXPECT_EQ(scratch_rows(), 1);
}

TEST_F(WorkspaceThreadTest, ACallerWhoseJobIsDroppedUnrunIsToldTheThreadStoppedAnswering) {
  // An external write waits behind the app's transaction; the thread then
  // goes away with the write still held.
  ASSERT_TRUE(
      run_on(*thread_, [this](WorkspaceRegistry& r) { return registry_begin_transaction(r, handle_); }));
  std::string caller_saw;
  std::thread caller([&] {
    caller_saw = fault_text([&] {
      run_on(
          *thread_, [](WorkspaceRegistry&) { return 1; }, JobKind::ExternalWrite, handle_);
    });
  });
  ASSERT_TRUE(eventually([&] { return thread_->held_jobs() == 1; }));
  thread_->shut_down();
  caller.join();
  EXPECT_EQ(caller_saw, "the workspace thread stopped answering");

  // Afterwards the queue takes nothing more.
  EXPECT_EQ(fault_text([&] { run_on(*thread_, [](WorkspaceRegistry&) { return 1; }); }),
            "the workspace thread outlives the process");
}

TEST_F(WorkspaceThreadTest, AnExternalWriteWaitsUntilTheAppTransactionEnds) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    auto id =
        run_on(*thread_, [this](WorkspaceRegistry& r) { return registry_begin_transaction(r, handle_); });
    ASSERT_TRUE(id);
    // The app's own write inside its transaction.
    run_store([](store::Store& store) { return store.connection().exec("INSERT INTO scratch VALUES (10)"); });

    bool external_in_transaction = true;
    std::thread outside([&] {
      run_on(
          *thread_,
          [&](WorkspaceRegistry& r) {
            store::Store& store = *r.find(handle_)->store;
            external_in_transaction = store.connection().in_transaction();
            (void)store.connection().exec("INSERT INTO scratch VALUES (20)");
          },
          JobKind::ExternalWrite, handle_);
    });
    ASSERT_TRUE(eventually([&] { return thread_->held_jobs() == 1; }));
    // Other jobs are not held up meanwhile.
    EXPECT_EQ(scratch_rows(), 1);

    ASSERT_TRUE(run_on(
        *thread_, [&](WorkspaceRegistry& r) { return registry_end_transaction(r, handle_, *id, commit); }));
    outside.join();
    EXPECT_FALSE(external_in_transaction);
    EXPECT_EQ(thread_->held_jobs(), 0u);
    // The external write stands on its own: the app's rollback does not take
    // it along.
    auto count = [&](int n) {
      return run_store([n](store::Store& store) {
        return *store.connection().query_int64("SELECT COUNT(*) FROM scratch WHERE n = ?1",
                                               {std::int64_t{n}});
      });
    };
    EXPECT_EQ(count(10), commit ? 1 : 0);
    EXPECT_EQ(count(20), 1);
    run_store([](store::Store& store) { return store.connection().exec("DELETE FROM scratch"); });
  }
}

TEST_F(WorkspaceThreadTest, PostedWorkRunsWithItsWorkspaceOrIsDropped) {
  std::vector<std::string> ran;  // touched only on the workspace thread
  post_to(*thread_, handle_, [&](OpenWorkspace&) { throw std::runtime_error("swallowed"); });
  post_to(*thread_, handle_ + 100, [&](OpenWorkspace&) { ran.push_back("unknown handle"); });
  post_to(*thread_, handle_, [&](OpenWorkspace& w) { ran.push_back(w.store->company_id()); });
  auto seen = run_on(*thread_, [&](WorkspaceRegistry&) { return ran; });
  EXPECT_EQ(seen, std::vector<std::string>{"company-1"});
}

// A deferred job parks its operation on the runtime; later jobs run while it
// waits, and it answers (or not) when its operation ends.
TEST_F(WorkspaceThreadTest, DeferredJobsAnswerWhenTheirOperationEnds) {
  enum class Ending { Answer, Cancel, Fault, Drop };
  const std::vector<std::pair<Ending, std::string>> cases = {
      {Ending::Answer, "42"},
      {Ending::Cancel, "workspace async job was cancelled: the runtime stopped"},
      {Ending::Fault, "fault: lost the connection"},
      {Ending::Drop, "fault: the workspace thread stopped answering"},
  };
  using Answer = Result<int>;
  for (const auto& [ending, expected] : cases) {
    SCOPED_TRACE(expected);
    std::optional<JobCompletion<Answer>> parked;  // touched only on the workspace thread
    std::string outcome;
    std::thread caller([&] {
      try {
        Answer answer = run_deferred_on<Answer>(
            *thread_,
            [&](WorkspaceRegistry&, asio::io_context&, JobCompletion<Answer> done) { parked.emplace(done); });
        outcome = answer ? std::to_string(*answer) : answer.error().text();
      } catch (const std::exception& fault) {
        outcome = std::string("fault: ") + fault.what();
      }
    });
    ASSERT_TRUE(
        eventually([&] { return run_on(*thread_, [&](WorkspaceRegistry&) { return parked.has_value(); }); }));

    // Jobs sent meanwhile are served while the operation waits.
    auto id =
        run_on(*thread_, [this](WorkspaceRegistry& r) { return registry_begin_transaction(r, handle_); });
    ASSERT_TRUE(id);
    ASSERT_TRUE(run_on(
        *thread_, [&](WorkspaceRegistry& r) { return registry_end_transaction(r, handle_, *id, false); }));

    run_on(*thread_, [&](WorkspaceRegistry&) {
      switch (ending) {
        case Ending::Answer:
          (*parked)(42);
          break;
        case Ending::Cancel:
          parked->cancel("the runtime stopped");
          break;
        case Ending::Fault:
          parked->panic(std::make_exception_ptr(std::runtime_error("lost the connection")));
          break;
        case Ending::Drop:
          break;
      }
      parked.reset();
    });
    caller.join();
    EXPECT_EQ(outcome, expected);
  }
}

TEST(ProcessWorkspaceThread, CallersAtTheSameMomentFindOneThread) {
  std::vector<WorkspaceThread*> seen(8);
  std::vector<std::thread> callers;
  for (size_t i = 0; i < seen.size(); ++i)
    callers.emplace_back([&, i] { seen[i] = &start_workspace_thread(); });
  for (auto& caller : callers) caller.join();
  for (WorkspaceThread* thread : seen) EXPECT_EQ(thread, seen[0]);
  // Its thread carries the name.
  std::string name = run_on_workspace_thread([](WorkspaceRegistry&) {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    return std::string(buffer);
  });
  EXPECT_EQ(name, "tovra-workspace");
}

}  // namespace
}  // namespace tovra::bridge
