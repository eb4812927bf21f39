#pragma once
// The two paths of a bridge call, shared by every generated entry.
//
// Synchronous: decode the arguments, check that they use up the data exactly,
// release the argument buffer, run the core function and return its frame,
// all on the calling thread. Asynchronous: decode and check on the calling
// thread, release the buffer, queue one job; a worker runs the core function
// and posts exactly one frame to the reply port.
//
// A fault anywhere (a malformed buffer, a fault inside the function or while
// encoding) becomes a panic frame; an error of the function an error frame.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/codec/frame.h"
#include "bridge/generated/functions.h"
#include "core/bridge/error_report.h"
#include "core/bridge/fault.h"
#include "core/bridge/handler.h"
#include "core/bridge/post.h"
#include "core/bridge/result.h"
#include "include/tovra_bridge.h"

namespace tovra::bridge {

// What an entry builds for one call. The id alone chose the function and the
// entry alone chose the path; these only describe the call.
struct CallInfo {
  std::optional<int64_t> reply_port;
  std::string_view function_name;
  CallMode mode;
};

// One call's arguments: memory of the library that the app filled. The call
// owns it and frees it on every path.
struct ArgumentBuffer {
  uint8_t* data;
  int32_t capacity;
  int32_t length;
};

// The core function's work with its decoded arguments, giving the frame.
using CallJob = std::move_only_function<codec::Buffer()>;

// The text of a panic frame when a fault carries no message.
inline constexpr std::string_view kFaultWithoutMessage = "a fault without a message";

// The frame that answers an exception thrown by a call.
codec::Buffer frame_for_exception(std::exception_ptr exception) noexcept;

// Checks the buffer's three values; the bytes up to its capacity may be read
// (the app's buffers are zero-filled past the data).
void check_argument_buffer(const ArgumentBuffer& buffer);

// The end check: the arguments must use up exactly the data the app wrote.
void check_arguments_used_up(size_t position, int32_t length);

template <class T>
codec::Buffer result_frame(Result<T>&& result) {
  if (!result) return codec::error_frame(error_report(result.error()));
  return codec::success_frame(*result);
}

inline codec::Buffer result_frame(Result<void>&& result) {
  if (!result) return codec::error_frame(error_report(result.error()));
  return codec::unit_success_frame();
}

// Reads a call's arguments and gives the job that runs the core function
// with them. Generated once per function.
using DecodeArguments = CallJob (*)(codec::Reader& reader);

inline TovraSyncResult to_sync_result(codec::Buffer frame) noexcept { return {frame.data, frame.size}; }

// The synchronous path: decode, check, release the buffer, run, answer.
TovraSyncResult run_sync(const CallInfo& info, ArgumentBuffer buffer, DecodeArguments decode) noexcept;

// The asynchronous path: decode, check and release the buffer here, then
// queue the job; its one frame goes to the reply port.
void run_async(const CallInfo& info, ArgumentBuffer buffer, DecodeArguments decode) noexcept;

// A function whose signature is not in the bridge definition yet: its
// arguments cannot be read, and the call answers that it is not available.
TovraSyncResult run_sync_unavailable(const CallInfo& info, ArgumentBuffer buffer) noexcept;
void run_async_unavailable(const CallInfo& info, ArgumentBuffer buffer) noexcept;

// An id that names no function of the call's mode: the buffer is released and
// the call answered with a panic frame naming the id; an asynchronous call
// posts it to its reply port as a refused argument buffer does.
TovraSyncResult run_sync_unknown(int32_t id, ArgumentBuffer buffer) noexcept;
void run_async_unknown(int32_t id, int64_t port, ArgumentBuffer buffer) noexcept;

}  // namespace tovra::bridge
