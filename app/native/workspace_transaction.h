#pragma once
// Store transactions of one workspace, run one after another in call order.
//
//   runInWorkspaceTransaction(calls, handle, context, body)
//
// brackets body's writes with the bridge's begin, commit and rollback calls
// of that store. The body is called with the transaction context it runs in;
// it passes that context on to every write and every nested transaction it
// makes. There is no hidden (thread-local) context: code that is not handed
// the context is outside the transaction.
//
// - A call whose context already names the same handle runs the body at once,
//   inside the running transaction: no second begin, nothing queued.
// - Any other call queues behind the handle's earlier transactions; handles do
//   not wait for each other.
// - A body that fails is rolled back (a failed rollback is not reported) and
//   its own error reaches the caller; a failed commit reaches the caller and
//   is not rolled back. A failed run does not stop the queue.
// - runOutsideTransaction is for a single write made outside the running
//   transaction (another screen, a timer, a watch): it waits in the same queue
//   until the transactions before it have ended, so it never joins one.
//
// Limits that follow: a body must not wait for work of its own workspace that
// it started without its context (that work queues behind the body), and
// transactions of two workspaces must not nest both ways.
//
// Everything runs on the GUI thread's event loop; nothing here locks.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include <qcoro/qcorotask.h>

#include "app/native/workspace_calls.h"

namespace tovra::app::native {

// The transaction a piece of code runs in: the store handle of the body that
// is running, or none outside every transaction.
struct WorkspaceTransactionContext {
  std::optional<int64_t> handle;
  bool inside(int64_t h) const { return handle == h; }
};

namespace detail {

struct QueueTurn {
  bool granted = false;
  std::coroutine_handle<> waiter;
};

// The per-handle lines of queued work. A handle has an entry only while one
// of its transactions (or queued writes) waits or runs.
class WorkspaceQueues {
 public:
  static WorkspaceQueues& global();
  // Takes the handle's turn at once when its line is empty, else joins the
  // end of the line.
  std::shared_ptr<QueueTurn> enqueue(int64_t handle);
  // Ends the current turn: the next in line starts from the event loop (so the
  // finished run hands its result to its caller first), or the entry goes.
  void release(int64_t handle);
  bool busy(int64_t handle) const { return lines_.contains(handle); }

 private:
  std::unordered_map<int64_t, std::deque<std::shared_ptr<QueueTurn>>> lines_;
};

struct TurnAwaiter {
  explicit TurnAwaiter(std::shared_ptr<QueueTurn> t) : turn(std::move(t)) {}
  std::shared_ptr<QueueTurn> turn;
  bool await_ready() const noexcept { return turn->granted; }
  void await_suspend(std::coroutine_handle<> h) noexcept { turn->waiter = h; }
  void await_resume() const noexcept {}
};

struct TurnRelease {
  int64_t handle;
  ~TurnRelease() { WorkspaceQueues::global().release(handle); }
};

template <class F>
using BodyResult = typename std::invoke_result_t<F&, WorkspaceTransactionContext>::value_type;

template <class T, class F>
QCoro::Task<T> runOnce(std::shared_ptr<WorkspaceCalls> calls, int64_t handle, F body) {
  const int64_t transactionId = co_await calls->beginTransaction(handle);
  const WorkspaceTransactionContext inner{handle};
  std::exception_ptr failure;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await body(inner);
      value = true;
    } else {
      value = co_await body(inner);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    try {
      co_await calls->rollbackTransaction(handle, transactionId);
    } catch (...) {
      // The body's error is the one the caller needs.
    }
    std::rethrow_exception(failure);
  }
  co_await calls->commitTransaction(handle, transactionId);
  if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

}  // namespace detail

// True while a transaction or queued write of the handle waits or runs.
inline bool workspaceQueueBusy(int64_t handle) { return detail::WorkspaceQueues::global().busy(handle); }

// body: callable with a WorkspaceTransactionContext, giving QCoro::Task<T>.
template <class F, class T = detail::BodyResult<F>>
QCoro::Task<T> runInWorkspaceTransaction(std::shared_ptr<WorkspaceCalls> calls, int64_t handle,
                                         WorkspaceTransactionContext context, F body) {
  if (context.inside(handle)) {
    co_return co_await body(context);
  }
  auto turn = detail::WorkspaceQueues::global().enqueue(handle);
  detail::TurnAwaiter awaiter(turn);
  co_await awaiter;
  detail::TurnRelease release{handle};
  co_return co_await detail::runOnce<T>(std::move(calls), handle, std::move(body));
}

// work: callable without arguments giving QCoro::Task<T>.
template <class F, class T = typename std::invoke_result_t<F&>::value_type>
QCoro::Task<T> runOutsideTransaction(int64_t handle, WorkspaceTransactionContext context, F work) {
  if (context.inside(handle) || !workspaceQueueBusy(handle)) {
    co_return co_await work();
  }
  auto turn = detail::WorkspaceQueues::global().enqueue(handle);
  detail::TurnAwaiter awaiter(turn);
  co_await awaiter;
  detail::TurnRelease release{handle};
  co_return co_await work();
}

}  // namespace tovra::app::native
