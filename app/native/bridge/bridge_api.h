#pragma once
// The call path over an opened library: arguments are encoded in the bridge's
// byte encoding into a buffer the library allocated, handed with the function
// id to the dispatcher of the function's mode, and the result frame is turned
// into a value, a stream or an exception.
//
//   async   a task that resumes on the GUI thread once the library has posted
//           the one result frame to the call's reply port
//   sync    the value, decoded in place from the library's frame, which is
//           freed exactly once whether decoding succeeds or not
//   stream  the stream at once; its items arrive on a stream port
//
// Calls are made on the GUI thread, where replies are delivered. An argument
// that cannot be encoded fails the call before anything is dispatched: a
// synchronous call reports it as a BridgePanicException.

#include <QByteArray>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/bridge/bridge_stream.h"
#include "app/native/bridge/bridge_wire.h"
#include "app/native/bridge/port_registry.h"
#include "app/native/bridge/result_frame.h"
#include "bridge/codec/codec.h"

namespace tovra::app::native {

// Stands in the argument list for the stream sink: the encoder writes the
// decimal number of the call's stream port in its place.
struct StreamPort {};

namespace detail {

inline void encodeArgument(codec::Writer& w, int64_t /*streamPort*/, const auto& value) { codec::write(w, value); }
inline void encodeArgument(codec::Writer& w, int64_t streamPort, const StreamPort&) {
  codec::write(w, std::to_string(streamPort));
}

template <class... A>
void encodeArguments([[maybe_unused]] codec::Writer& w, [[maybe_unused]] int64_t streamPort, const A&... args) {
  (encodeArgument(w, streamPort, args), ...);
}

// The one frame a reply port receives, and the coroutine waiting for it.
struct Reply {
  std::optional<QByteArray> frame;
  std::coroutine_handle<> waiter;
};

// Has a constructor on purpose: g++ 12 destroys a braced aggregate temporary
// that is co_awaited twice, which would release the reply twice.
struct ReplyAwaiter {
  explicit ReplyAwaiter(std::shared_ptr<Reply> r) : reply(std::move(r)) {}
  std::shared_ptr<Reply> reply;
  bool await_ready() const noexcept { return reply->frame.has_value(); }
  void await_suspend(std::coroutine_handle<> h) noexcept { reply->waiter = h; }
  QByteArray await_resume() { return std::move(*reply->frame); }
};

template <class R>
QCoro::Task<R> failedTask(std::exception_ptr error) {
  co_await std::suspend_never{};
  std::rethrow_exception(error);
}

template <class R>
QCoro::Task<R> awaitReply(CallSpec spec, std::shared_ptr<Reply> reply) {
  ReplyAwaiter awaiter(std::move(reply));
  QByteArray frame = co_await awaiter;
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
  if constexpr (std::is_void_v<R>) {
    decodeResultFrame<void>(bytes, static_cast<size_t>(frame.size()), spec);
  } else {
    co_return decodeResultFrame<R>(bytes, static_cast<size_t>(frame.size()), spec);
  }
}

}  // namespace detail

class BridgeApi {
 public:
  explicit BridgeApi(BridgeWire& wire) : wire_(wire) {}

  template <class R, class... A>
  QCoro::Task<R> async(const CallSpec& spec, const A&... args) {
    int64_t port = 0;
    try {
      codec::Writer w;
      detail::encodeArguments(w, 0, args...);
      auto reply = std::make_shared<detail::Reply>();
      port = PortRegistry::global().openSingleUse([reply](QByteArray frame) {
        reply->frame = std::move(frame);
        if (auto h = std::exchange(reply->waiter, {})) h.resume();
      });
      dispatchAsync(spec, port, w);
      return detail::awaitReply<R>(spec, std::move(reply));
    } catch (...) {
      if (port != 0) PortRegistry::global().close(port);
      return detail::failedTask<R>(std::current_exception());
    }
  }

  template <class R, class... A>
  R sync(const CallSpec& spec, const A&... args) {
    TovraSyncResult result = dispatchSync(spec, [&](codec::Writer& w) { detail::encodeArguments(w, 0, args...); });
    FreeSyncResult guard{wire_, result};
    return decodeResultFrame<R>(result.ptr, static_cast<size_t>(result.len), spec);
  }

  template <class T, class... A>
  BridgeStream<T> stream(const CallSpec& spec, const A&... args) {
    auto state = std::make_shared<detail::StreamState<T>>();
    state->port = PortRegistry::global().openStream([state, spec](QByteArray frame) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
      if (frame.size() == 1 && bytes[0] == 2) {
        state->closeSink();
        return;
      }
      try {
        state->push(decodeResultFrame<T>(bytes, static_cast<size_t>(frame.size()), spec));
      } catch (...) {
        state->fail(std::current_exception());
      }
    });
    int64_t replyPort = 0;
    try {
      codec::Writer w;
      detail::encodeArguments(w, state->port, args...);
      replyPort = PortRegistry::global().openSingleUse([state, spec](QByteArray frame) {
        try {
          decodeResultFrame<void>(reinterpret_cast<const uint8_t*>(frame.constData()),
                                  static_cast<size_t>(frame.size()), spec);
          state->answerCall();
        } catch (...) {
          state->fail(std::current_exception());
        }
      });
      dispatchAsync(spec, replyPort, w);
    } catch (...) {
      if (replyPort != 0) PortRegistry::global().close(replyPort);
      state->fail(std::current_exception());
    }
    return BridgeStream<T>(std::move(state));
  }

  BridgeWire& wire() { return wire_; }

 private:
  struct FreeSyncResult {
    BridgeWire& wire;
    TovraSyncResult result;
    ~FreeSyncResult();
  };

  // Copies the encoded arguments into a buffer of the library and hands it
  // to the asynchronous dispatcher, which owns it from then on.
  void dispatchAsync(const CallSpec& spec, int64_t port, const codec::Writer& w);
  TovraSyncResult dispatchSync(const CallSpec& spec, const std::function<void(codec::Writer&)>& encode);

  BridgeWire& wire_;
};

}  // namespace tovra::app::native
