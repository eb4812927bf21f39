#pragma once
// A stream of items to one of the app's ports (the argument type sink<T> of the
// bridge). Shared by reference counting across threads: each holder keeps a
// shared_ptr, and when the last holder lets go the sink posts the single byte
// 2, which tells the app that the stream has ended.

#include <cstdint>
#include <memory>
#include <string>

#include "bridge/codec/frame.h"
#include "core/bridge/post.h"

namespace tovra::bridge {

class StreamSink {
 public:
  explicit StreamSink(int64_t port) : port_(port) {}
  StreamSink(const StreamSink&) = delete;
  StreamSink& operator=(const StreamSink&) = delete;
  ~StreamSink() { post_frame(port_, codec::stream_closed_frame()); }

  int64_t port() const { return port_; }

  // Posts the byte 0 followed by the item; false when the app refused it.
  template <class T>
  bool add(const T& item) {
    return post_frame(port_, codec::success_frame(item));
  }

 private:
  int64_t port_;
};

// The sink of a port sent as decimal text: an optional sign, then digits, in
// the range of int64. Anything else is a fault of the call.
std::shared_ptr<StreamSink> make_stream_sink(const std::string& port_text);

}  // namespace tovra::bridge
