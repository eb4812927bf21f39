#pragma once
// The app side of one store's change feed, and the re-reading watches built
// on it.
//
// WorkspaceChanges starts the native feed (watchTables) once, on the first
// start(), and fans every commit event out to per-table tick sources and one
// any-commit source. The feed's first event, an empty table list, only says
// the watcher is registered: it ticks nothing. A feed that fails or ends
// before registering leaves start() failed for good (no retry); errors after
// registration are ignored. dispose() waits for registration before it stops
// the native watcher, then closes every source.
//
// watchWith() turns a read function into a WatchStream: the first value comes
// without waiting for a change, then one read per tick, with at most one read
// running and one more pending however many ticks arrive during a read.
// A failed read is delivered as an error on the stream; the watch goes on.
//
// Single-threaded: everything runs on the GUI thread's event loop.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/native/workspace_calls.h"

namespace tovra::app::native {

// A one-shot signal that completes or fails once; any number may wait for it.
class Completion {
 public:
  bool pending() const { return !done_; }
  void complete();
  void fail(std::exception_ptr error);

  struct Awaiter {
    std::shared_ptr<Completion> self;
    bool await_ready() const noexcept { return self->done_; }
    void await_suspend(std::coroutine_handle<> h) { self->waiters_.push_back(h); }
    void await_resume() const {
      if (self->error_) std::rethrow_exception(self->error_);
    }
  };

 private:
  void wakeAll();
  bool done_ = false;
  std::exception_ptr error_;
  std::vector<std::coroutine_handle<>> waiters_;
};

inline Completion::Awaiter waitFor(std::shared_ptr<Completion> c) { return Completion::Awaiter{std::move(c)}; }

// A broadcast source of ticks. A tick reaches every listener present when it
// was fired, from the event loop (never inside fire()); later listeners do
// not get it.
class TickSource : public std::enable_shared_from_this<TickSource> {
 public:
  using Listener = std::function<void()>;

  // Listens until the returned subscription goes.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<TickSource> source, uint64_t id) : source_(std::move(source)), id_(id) {}
    Subscription(Subscription&& o) noexcept : source_(std::move(o.source_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        cancel();
        source_ = std::move(o.source_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    ~Subscription() { cancel(); }
    void cancel();

   private:
    std::weak_ptr<TickSource> source_;
    uint64_t id_ = 0;
  };

  Subscription listen(Listener listener);
  void fire();
  void close();
  bool closed() const { return closed_; }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::map<uint64_t, Listener> listeners_;
  uint64_t nextId_ = 1;
  bool closed_ = false;
};

// The text start() fails with once the workspace is closed.
inline constexpr const char* kWorkspaceClosedText = "this workspace has been closed";

class WorkspaceChanges {
 public:
  WorkspaceChanges(std::shared_ptr<WorkspaceCalls> calls, int64_t handle);

  // Completes when the feed is registered; every caller gets the outcome of
  // the one start.
  QCoro::Task<void> start();
  std::shared_ptr<TickSource> ticks(const std::string& table);
  std::shared_ptr<TickSource> anyCommit();
  QCoro::Task<void> dispose();

  bool feedStarted() const;
  int64_t handle() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The stream of one watch; one reader. next() answers the next value, or
// rethrows the next read failure; it waits while nothing is buffered. The
// watch starts on the first next() (or listen()) and stops when the stream is
// cancelled or destroyed.
template <class T>
class WatchStream {
 public:
  struct State {
    std::deque<std::variant<T, std::exception_ptr>> items;
    std::coroutine_handle<> waiter;
    bool closed = false;
    bool running = false;
    bool again = false;
    int64_t reads = 0;
    std::function<void(std::shared_ptr<State>)> starter;
    std::vector<TickSource::Subscription> subscriptions;

    void deliver(std::variant<T, std::exception_ptr> item) {
      if (closed) return;
      items.push_back(std::move(item));
      if (auto h = std::exchange(waiter, {})) h.resume();
    }
  };

  explicit WatchStream(std::shared_ptr<State> state) : state_(std::move(state)) {}
  WatchStream(WatchStream&&) noexcept = default;
  WatchStream& operator=(WatchStream&& o) noexcept {
    if (this != &o) {
      cancel();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  ~WatchStream() { cancel(); }

  void listen() {
    if (state_ && state_->starter) std::exchange(state_->starter, nullptr)(state_);
  }

  struct NextAwaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return !state->items.empty() || state->closed; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    std::optional<T> await_resume() {
      if (state->items.empty()) return std::nullopt;
      auto item = std::move(state->items.front());
      state->items.pop_front();
      if (auto* e = std::get_if<std::exception_ptr>(&item)) std::rethrow_exception(*e);
      return std::move(std::get<T>(item));
    }
  };

  NextAwaiter next() {
    listen();
    return NextAwaiter{state_};
  }

  size_t buffered() const { return state_ ? state_->items.size() : 0; }
  // Reads the watch has started so far.
  int64_t reads() const { return state_ ? state_->reads : 0; }

  void cancel() {
    if (!state_) return;
    state_->subscriptions.clear();
    state_->starter = nullptr;
    state_->closed = true;
    if (auto h = std::exchange(state_->waiter, {})) h.resume();
  }

 private:
  std::shared_ptr<State> state_;
};

namespace detail {

template <class T>
QCoro::Task<void> emitWatch(std::shared_ptr<typename WatchStream<T>::State> state,
                            std::function<QCoro::Task<T>()> read) {
  if (state->running) {
    state->again = true;
    co_return;
  }
  state->running = true;
  do {
    state->again = false;
    ++state->reads;
    std::exception_ptr failure;
    std::optional<T> value;
    try {
      value = co_await read();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      state->deliver(failure);
      break;
    }
    state->deliver(std::move(*value));
  } while (state->again && !state->closed);
  state->running = false;
}

template <class T>
QCoro::Task<void> startWatch(std::shared_ptr<typename WatchStream<T>::State> state, WorkspaceChanges changes,
                             std::function<std::vector<std::shared_ptr<TickSource>>()> ticksFactory,
                             std::function<QCoro::Task<T>()> read) {
  std::exception_ptr failure;
  try {
    co_await changes.start();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    state->deliver(failure);
    co_return;
  }
  if (state->closed) co_return;
  std::weak_ptr<typename WatchStream<T>::State> weak = state;
  for (const auto& source : ticksFactory()) {
    state->subscriptions.push_back(source->listen([weak, read] {
      if (auto s = weak.lock(); s && !s->closed) emitWatch<T>(s, read);
    }));
  }
  co_await emitWatch<T>(state, read);
}

}  // namespace detail

// A watch over `changes` that re-reads after every tick of the sources that
// ticksFactory gives (asked once the feed is registered).
template <class T>
WatchStream<T> watchWith(WorkspaceChanges changes,
                         std::function<std::vector<std::shared_ptr<TickSource>>()> ticksFactory,
                         std::function<QCoro::Task<T>()> read) {
  using State = typename WatchStream<T>::State;
  auto state = std::make_shared<State>();
  state->starter = [changes, ticksFactory = std::move(ticksFactory), read = std::move(read)](
                       std::shared_ptr<State> s) { detail::startWatch<T>(std::move(s), changes, ticksFactory, read); };
  return WatchStream<T>(std::move(state));
}

}  // namespace tovra::app::native
