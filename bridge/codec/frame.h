#pragma once
// Result frames: the outcome of every call, synchronous or asynchronous, and
// the items of a stream. A frame is a kind byte and its payload:
//
//   0 success        the result value (nothing for a function without one)
//   1 error          the error report, as a text
//   2 stream closed  nothing; only on a stream, after its last item
//   3 panic          the panic text, as a text
//
// A stream item is the byte 0 followed by the item.

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/codec/codec.h"

namespace tovra::bridge::codec {

enum class FrameKind : uint8_t { Success = 0, Error = 1, StreamClosed = 2, Panic = 3 };

// A writer that already holds the kind byte; the payload follows.
inline Writer start_frame(FrameKind kind) {
  Writer w;
  w.put_byte(static_cast<uint8_t>(kind));
  return w;
}

template <class T>
Buffer success_frame(const T& value) {
  Writer w = start_frame(FrameKind::Success);
  write(w, value);
  return w.release();
}

inline Buffer unit_success_frame() { return start_frame(FrameKind::Success).release(); }

inline Buffer text_frame(FrameKind kind, std::string_view text) {
  Writer w = start_frame(kind);
  w.put_count(text.size());
  w.put(text.data(), text.size());
  return w.release();
}

inline Buffer error_frame(std::string_view report) { return text_frame(FrameKind::Error, report); }
inline Buffer panic_frame(std::string_view text) { return text_frame(FrameKind::Panic, text); }
inline Buffer stream_closed_frame() { return start_frame(FrameKind::StreamClosed).release(); }

}  // namespace tovra::bridge::codec
