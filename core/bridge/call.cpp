#include "core/bridge/call.h"

#include <fmt/format.h>

namespace tovra::bridge {

codec::Buffer frame_for_exception(std::exception_ptr exception) noexcept {
  try {
    try {
      std::rethrow_exception(exception);
    } catch (const Unavailable& e) {
      return codec::error_frame(e.what());
    } catch (const Error& e) {
      return codec::error_frame(error_report(e));
    } catch (const std::exception& e) {
      return codec::panic_frame(e.what());
    } catch (...) {
      return codec::panic_frame(kFaultWithoutMessage);
    }
  } catch (...) {
    // Not even the panic frame could be built.
    return {};
  }
}

void check_argument_buffer(const ArgumentBuffer& buffer) {
  if (buffer.capacity < 0 || buffer.length < 0 || buffer.length > buffer.capacity ||
      (buffer.data == nullptr && buffer.capacity != 0)) {
    throw Fault(fmt::format("the argument buffer is malformed: capacity {}, data length {}", buffer.capacity,
                            buffer.length));
  }
}

void check_arguments_used_up(size_t position, int32_t length) {
  if (position != static_cast<size_t>(length)) {
    // The data length is what the arguments should have used (left), the
    // read position what they did (right).
    throw codec::DecodeFault(fmt::format("assertion `left == right` failed\n  left: {}\n right: {}", length, position));
  }
}

namespace {

// Decodes the arguments and releases the buffer, whatever happens.
CallJob decode_arguments(ArgumentBuffer buffer, DecodeArguments decode) {
  struct Release {
    uint8_t* data;
    ~Release() { std::free(data); }
  } release{buffer.data};
  check_argument_buffer(buffer);
  codec::Reader reader(buffer.data, static_cast<size_t>(buffer.capacity));
  CallJob job = decode(reader);
  check_arguments_used_up(reader.position(), buffer.length);
  return job;
}

}  // namespace

TovraSyncResult run_sync(const CallInfo& /*info*/, ArgumentBuffer buffer, DecodeArguments decode) noexcept {
  try {
    BridgeHandler::get();
    CallJob job = decode_arguments(buffer, decode);
    return to_sync_result(job());
  } catch (...) {
    return to_sync_result(frame_for_exception(std::current_exception()));
  }
}

void run_async(const CallInfo& info, ArgumentBuffer buffer, DecodeArguments decode) noexcept {
  const int64_t port = *info.reply_port;
  try {
    BridgeHandler& handler = BridgeHandler::get();
    CallJob job = decode_arguments(buffer, decode);
    handler.queue([port, job = std::move(job)]() mutable noexcept {
      codec::Buffer frame;
      try {
        frame = job();
      } catch (...) {
        frame = frame_for_exception(std::current_exception());
      }
      // Release the job's values before posting, so that whatever it shared
      // (a stream sink) is let go by the time the app reads the answer.
      job = nullptr;
      post_frame(port, frame);
    });
  } catch (...) {
    post_frame(port, frame_for_exception(std::current_exception()));
  }
}

TovraSyncResult run_sync_unavailable(const CallInfo& info, ArgumentBuffer buffer) noexcept {
  std::free(buffer.data);
  return to_sync_result(frame_for_exception(std::make_exception_ptr(Unavailable(info.function_name))));
}

void run_async_unavailable(const CallInfo& info, ArgumentBuffer buffer) noexcept {
  std::free(buffer.data);
  const int64_t port = *info.reply_port;
  try {
    BridgeHandler::get().queue([port, name = info.function_name]() mutable noexcept {
      post_frame(port, frame_for_exception(std::make_exception_ptr(Unavailable(name))));
    });
  } catch (...) {
    post_frame(port, frame_for_exception(std::current_exception()));
  }
}

namespace {

std::exception_ptr unknown_function(int32_t id, CallMode mode) noexcept {
  try {
    return std::make_exception_ptr(
        Fault(fmt::format("no {} bridge function has the id {}",
                          mode == CallMode::Synchronous ? "synchronous" : "asynchronous", id)));
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

TovraSyncResult run_sync_unknown(int32_t id, ArgumentBuffer buffer) noexcept {
  std::free(buffer.data);
  return to_sync_result(frame_for_exception(unknown_function(id, CallMode::Synchronous)));
}

void run_async_unknown(int32_t id, int64_t port, ArgumentBuffer buffer) noexcept {
  std::free(buffer.data);
  post_frame(port, frame_for_exception(unknown_function(id, CallMode::Asynchronous)));
}

}  // namespace tovra::bridge
