#pragma once
// What the generated wrappers call: the process's bridge, or the state error
// when it has not been started. Asynchronous calls and streams deliver every
// failure through their task or stream; synchronous calls throw.

#include <string>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/bridge/bridge_library.h"

namespace tovra::app::native {

template <class R, class... A>
QCoro::Task<R> callAsync(const CallSpec& spec, const A&... args) {
  std::string why;
  BridgeApi* api = BridgeLibrary::instance().tryApi(&why);
  if (api == nullptr) return detail::failedTask<R>(std::make_exception_ptr(BridgeStateError(why)));
  return api->async<R>(spec, args...);
}

template <class R, class... A>
R callSync(const CallSpec& spec, const A&... args) {
  return BridgeLibrary::instance().api().sync<R>(spec, args...);
}

template <class T, class... A>
BridgeStream<T> callStream(const CallSpec& spec, const A&... args) {
  std::string why;
  BridgeApi* api = BridgeLibrary::instance().tryApi(&why);
  if (api == nullptr) {
    auto state = std::make_shared<detail::StreamState<T>>();
    state->fail(std::make_exception_ptr(BridgeStateError(why)));
    return BridgeStream<T>(std::move(state));
  }
  return api->stream<T>(spec, args...);
}

}  // namespace tovra::app::native
