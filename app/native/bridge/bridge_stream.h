#pragma once
// The stream a streaming bridge call answers (watchTables): the items the
// library posts, in the order it posts them, buffered until the caller reads
// them. One reader at a time:
//
//   while (auto item = co_await stream.next()) { ... }
//
// next() answers the next item, nothing once the stream has ended, and throws
// the stream's error (BridgeException, BridgePanicException,
// BridgeDecodeError) once, after the items that came before it. A failure of
// the call itself (an unknown store handle, say) arrives as that error.
// cancel() or destroying the stream closes its port: later items are not
// delivered. All of it runs on the GUI thread.

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "app/native/bridge/port_registry.h"

namespace tovra::app::native {

namespace detail {

template <class T>
struct StreamState {
  std::deque<T> items;
  std::exception_ptr error;
  bool ended = false;
  bool sinkClosed = false;      // the library sent its stream-closed frame
  bool callAnswered = false;    // the call's own answer came and was not an error
  int64_t port = 0;
  std::coroutine_handle<> waiter;

  void wake() {
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
  void end() {
    if (ended) return;
    ended = true;
    if (port != 0) PortRegistry::global().close(std::exchange(port, 0));
    wake();
  }
  void push(T item) {
    if (ended) return;
    items.push_back(std::move(item));
    wake();
  }
  void fail(std::exception_ptr e) {
    if (ended) return;
    error = std::move(e);
    end();
  }
  // The stream ends when the library has closed it and the call has answered
  // (in either order), so that an error answer of the call still reaches it.
  void closeSink() {
    sinkClosed = true;
    if (callAnswered) end();
  }
  void answerCall() {
    callAnswered = true;
    if (sinkClosed) end();
  }
};

}  // namespace detail

template <class T>
class BridgeStream {
 public:
  explicit BridgeStream(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
  BridgeStream(BridgeStream&&) noexcept = default;
  BridgeStream& operator=(BridgeStream&& other) noexcept {
    if (this != &other) {
      cancel();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  BridgeStream(const BridgeStream&) = delete;
  BridgeStream& operator=(const BridgeStream&) = delete;
  ~BridgeStream() { cancel(); }

  class NextAwaiter {
   public:
    explicit NextAwaiter(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return !state_ || !state_->items.empty() || state_->ended; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state_->waiter = h; }
    std::optional<T> await_resume() {
      if (!state_) return std::nullopt;
      if (!state_->items.empty()) {
        T item = std::move(state_->items.front());
        state_->items.pop_front();
        return item;
      }
      if (auto e = std::exchange(state_->error, nullptr)) std::rethrow_exception(e);
      return std::nullopt;
    }

   private:
    std::shared_ptr<detail::StreamState<T>> state_;
  };

  NextAwaiter next() { return NextAwaiter(state_); }

  // Items already received and not yet read.
  size_t buffered() const { return state_ ? state_->items.size() : 0; }
  bool ended() const { return !state_ || state_->ended; }

  // Closes the port; items already buffered can still be read.
  void cancel() {
    if (state_) state_->end();
  }

 private:
  std::shared_ptr<detail::StreamState<T>> state_;
};

}  // namespace tovra::app::native
