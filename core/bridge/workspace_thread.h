#pragma once
// The workspace thread: the one thread that owns the WorkspaceRegistry and
// through it every open Store and its writer connection. Work that needs a
// store is packed into a WorkspaceJob and queued to it; jobs run one at a
// time, in the order they were queued, on a single-threaded Asio io_context.
//
// Writes, the reads of an open app transaction and every other job keep this
// one ordered queue. The reads of the bridge functions marked `reads` take
// only a short turn in it (workspace_read.h): outside an app transaction they
// run on the workspace's reader connections on the caller's thread, so a long
// list or report holds neither this thread nor any other workspace.
//
// Callers block in run_on_workspace_thread until their job has run and get
// back the work's value, or the work's own exception rethrown on their
// thread. A job that is discarded unrun (its thread went away) makes its
// caller fail with "the workspace thread stopped answering"; a queue that no
// longer takes jobs with "the workspace thread outlives the process". Both
// are faults of the call (panic frames at the bridge).
//
// A job never calls run_on_workspace_thread: it would wait for a job queued
// behind itself (such a call fails as a fault instead of hanging). Work that
// waits on the network runs as a deferred job (run_deferred_on): it starts an
// operation on the thread's io_context and later jobs run while it waits.
//
// Writes that arrive from outside the app (hub till commands, pulled pages,
// relay orders) are queued as JobKind::ExternalWrite for one workspace: while
// the app holds a bridge transaction open on it they are held back, in order,
// and run as soon as that transaction ends (or the workspace closes), so they
// never join the app's transaction. Every other job runs when it arrives. So
// that a transaction the app never ends cannot hold them back for good, the
// registry rolls back a bridge transaction that outlives its time limit
// (WorkspaceRegistry::set_transaction_time_limit).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "core/bridge/fault.h"
#include "core/bridge/registry.h"

namespace asio {
class io_context;
}

namespace tovra::bridge {

inline constexpr std::string_view kWorkspaceThreadName = "tovra-workspace";
inline constexpr std::string_view kStoppedAnsweringText = "the workspace thread stopped answering";
inline constexpr std::string_view kOutlivesProcessText = "the workspace thread outlives the process";

enum class JobKind {
  Immediate,      // runs when it arrives
  ExternalWrite,  // waits while the app holds a bridge transaction on its workspace
};

struct WorkspaceJob {
  JobKind kind = JobKind::Immediate;
  std::int64_t handle = 0;  // the workspace of an ExternalWrite job
  // Runs once on the workspace thread. Must not throw (the runners below wrap
  // the caller's work so that it does not).
  std::move_only_function<void(WorkspaceRegistry&)> run;
};

// One job queue and the thread that runs it. The process has one (below);
// tests may start private ones.
class WorkspaceThread : public std::enable_shared_from_this<WorkspaceThread> {
 public:
  // Starts the thread under `name` (cut to 15 bytes). Throws Fault
  // "the workspace thread must start: <reason>" when it cannot.
  static std::shared_ptr<WorkspaceThread> start(std::string name = std::string(kWorkspaceThreadName));

  ~WorkspaceThread();
  WorkspaceThread(const WorkspaceThread&) = delete;
  WorkspaceThread& operator=(const WorkspaceThread&) = delete;

  // Queues the job and returns at once; false when the queue is closed (the
  // job is dropped).
  bool queue(WorkspaceJob job);

  // Closes the queue: the job running now finishes, queued and held jobs are
  // dropped unrun, then every open workspace is dropped and the thread ends.
  // Returns at once.
  void shut_down();

  // Waits until the thread has ended (for tests; never on the workspace
  // thread itself).
  void wait_ended();

  // External writes now waiting for a bridge transaction to end.
  std::size_t held_jobs() const { return held_count_.load(); }

  // The thread's runtime, on which deferred jobs start their operations.
  // Only jobs (on the workspace thread) may use it.
  asio::io_context& io_context() { return *io_; }

 private:
  WorkspaceThread();
  void body();
  void run_job(WorkspaceJob job);
  void release_held_jobs();
  ScheduledWork schedule(std::chrono::milliseconds delay, RegistryWork work);

  std::mutex mutex_;
  bool closed_ = false;
  std::unique_ptr<asio::io_context> io_;
  std::shared_ptr<void> work_guard_;  // keeps run() going while no job is queued
  std::promise<void> ended_;
  std::shared_future<void> ended_future_;

  // Touched only on the workspace thread.
  std::unique_ptr<WorkspaceRegistry> registry_;
  std::map<std::int64_t, std::deque<WorkspaceJob>> held_;
  std::atomic<std::size_t> held_count_{0};
};

// The process's workspace thread, started by the first call and kept for the
// life of the process. A failed start is thrown; the next call tries again.
WorkspaceThread& start_workspace_thread();

namespace detail {
[[noreturn]] void throw_stopped_answering();
[[noreturn]] void throw_outlives_process();
// A job waiting for a job queued behind itself would hang the thread, and
// every workspace with it, for good: such a call is refused as a fault.
void refuse_wait_on_own_thread(const WorkspaceThread& thread);

// Queues `job` and blocks for its answer; a job dropped unrun answers "the
// workspace thread stopped answering".
template <class R>
R queue_and_wait(WorkspaceThread& thread, WorkspaceJob job, std::future<R>& answer) {
  refuse_wait_on_own_thread(thread);
  if (!thread.queue(std::move(job))) throw_outlives_process();
  answer.wait();
  try {
    return answer.get();
  } catch (const std::future_error& error) {
    if (error.code() == std::future_errc::broken_promise) throw_stopped_answering();
    throw;
  }
}
}  // namespace detail

// Runs `work(WorkspaceRegistry&)` on `thread` and returns its value; blocks
// until it has run.
template <class Work>
auto run_on(WorkspaceThread& thread, Work work, JobKind kind = JobKind::Immediate, std::int64_t handle = 0)
    -> std::invoke_result_t<Work&, WorkspaceRegistry&> {
  using R = std::invoke_result_t<Work&, WorkspaceRegistry&>;
  // The reply: set once with the value or the work's exception. A promise
  // destroyed unset (the job was dropped unrun) breaks the future.
  std::promise<R> reply;
  std::future<R> answer = reply.get_future();
  WorkspaceJob job;
  job.kind = kind;
  job.handle = handle;
  job.run = [work = std::move(work), reply = std::move(reply)](WorkspaceRegistry& registry) mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work(registry);
        reply.set_value();
      } else {
        reply.set_value(work(registry));
      }
    } catch (...) {
      try {
        reply.set_exception(std::current_exception());
      } catch (...) {
      }
    }
  };
  return detail::queue_and_wait(thread, std::move(job), answer);
}

// run_on the process's workspace thread.
template <class Work>
auto run_on_workspace_thread(Work work) -> std::invoke_result_t<Work&, WorkspaceRegistry&> {
  return run_on(start_workspace_thread(), std::move(work));
}

// run_on the process's workspace thread as a write from outside the app: it
// waits while the app holds a bridge transaction on `handle`.
template <class Work>
auto run_external_write(std::int64_t handle, Work work) -> std::invoke_result_t<Work&, WorkspaceRegistry&> {
  return run_on(start_workspace_thread(), std::move(work), JobKind::ExternalWrite, handle);
}

// ---- Deferred jobs: work that waits on the network without holding the
// workspace thread. The job starts an operation on the thread's io_context
// and returns; later jobs run while the operation waits, and the operation
// answers its caller through the JobCompletion when it is done.

inline constexpr std::string_view kJobCancelledPrefix = "workspace async job was cancelled: ";

namespace detail {
template <class R>
struct CompletionState {
  std::mutex mutex;
  bool answered = false;
  std::promise<R> reply;

  template <class Set>
  void answer(Set set) {
    std::lock_guard lock(mutex);
    if (answered) return;
    answered = true;
    try {
      set(reply);
    } catch (...) {
    }
  }
};
}  // namespace detail

// The answer of one deferred job; copies share it and the first answer wins.
// When every copy is dropped unanswered (the runtime went away with the
// operation pending) the caller is told that the thread stopped answering.
template <class R>
class JobCompletion {
 public:
  explicit JobCompletion(std::shared_ptr<detail::CompletionState<R>> state) : state_(std::move(state)) {}

  void operator()(R value) {
    state_->answer([&](std::promise<R>& reply) { reply.set_value(std::move(value)); });
  }
  // The operation raised a fault: it continues in the caller's thread.
  void panic(std::exception_ptr fault) {
    state_->answer([&](std::promise<R>& reply) { reply.set_exception(fault); });
  }
  // The operation was cancelled before it finished: the caller's result is
  // the error "workspace async job was cancelled: <reason>".
  void cancel(std::string_view reason) requires requires { R(std::unexpected(Error(std::string()))); }
  { (*this)(R(std::unexpected(Error(std::string(kJobCancelledPrefix) + std::string(reason))))); }

 private:
  std::shared_ptr<detail::CompletionState<R>> state_;
};

// Runs `start(WorkspaceRegistry&, asio::io_context&, JobCompletion<R>)` on
// `thread` and blocks until the operation it started answers. A fault raised
// by `start` itself, before it answered, reaches the caller as the job's
// fault.
template <class R, class Start>
R run_deferred_on(WorkspaceThread& thread, Start start) {
  // Only the job (and then the operation's copies) hold the state: a job
  // dropped unrun, or an operation dropped unanswered, breaks the promise.
  auto state = std::make_shared<detail::CompletionState<R>>();
  std::future<R> answer = state->reply.get_future();
  WorkspaceJob job;
  job.run = [&thread, start = std::move(start),
             state = std::move(state)](WorkspaceRegistry& registry) mutable {
    std::shared_ptr<detail::CompletionState<R>> held = std::move(state);
    try {
      start(registry, thread.io_context(), JobCompletion<R>(held));
    } catch (...) {
      JobCompletion<R>(held).panic(std::current_exception());
    }
  };
  return detail::queue_and_wait(thread, std::move(job), answer);
}

// run_deferred_on the process's workspace thread.
template <class R, class Start>
R run_deferred_on_workspace_thread(Start start) {
  return run_deferred_on<R>(start_workspace_thread(), std::move(start));
}

// Queues work for one workspace without waiting for it. On the workspace
// thread the work runs with the open workspace; when the workspace is not
// open it is dropped unrun, and an exception it throws is swallowed. When the
// queue is closed the work is dropped without a report.
void post_to_workspace_thread(std::int64_t handle, std::move_only_function<void(OpenWorkspace&)> work);
void post_to(WorkspaceThread& thread, std::int64_t handle,
             std::move_only_function<void(OpenWorkspace&)> work);

// Names the calling thread, cut to the 15 bytes Linux keeps.
void set_current_thread_name(std::string_view name);

}  // namespace tovra::bridge
