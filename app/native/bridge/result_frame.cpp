#include "app/native/bridge/result_frame.h"

#include <fmt/format.h>

#include "bridge/codec/frame.h"

namespace tovra::app::native::detail {
namespace {

// The text of an error or panic frame, which must fill the frame exactly.
std::string frameText(const uint8_t* frame, size_t size, const CallSpec& spec) {
  codec::Reader reader(frame + 1, size - 1);
  try {
    std::string text = codec::read<std::string>(reader);
    checkUsedUp(reader, spec);
    return text;
  } catch (const codec::DecodeFault& fault) {
    throwDecodeFault(fault, spec);
  }
}

}  // namespace

void throwDecodeFault(const codec::DecodeFault& fault, const CallSpec& spec) {
  throw BridgeDecodeError(fmt::format("the answer of {} could not be read: {}", spec.name, fault.what()));
}

void checkUsedUp(const codec::Reader& reader, const CallSpec& spec) {
  if (reader.remaining() != 0) {
    throw BridgeDecodeError(fmt::format("the answer of {} holds {} bytes after its value; the app and the "
                                        "bridge library disagree on its result type",
                                        spec.name, reader.remaining()));
  }
}

codec::Reader openSuccessFrame(const uint8_t* frame, size_t size, const CallSpec& spec) {
  if (size == 0 || frame == nullptr) {
    throw BridgeDecodeError(fmt::format("the answer of {} is an empty frame", spec.name));
  }
  switch (static_cast<codec::FrameKind>(frame[0])) {
    case codec::FrameKind::Success:
      return codec::Reader(frame + 1, size - 1);
    case codec::FrameKind::Error:
      throw BridgeException(frameText(frame, size, spec));
    case codec::FrameKind::StreamClosed:
      throw BridgeDecodeError(
          fmt::format("the answer of {} is a stream-closed frame, but the call is not a stream", spec.name));
    case codec::FrameKind::Panic:
      throw BridgePanicException(frameText(frame, size, spec));
  }
  throw BridgeDecodeError(fmt::format("the answer of {} has the unsupported frame kind {}", spec.name, frame[0]));
}

}  // namespace tovra::app::native::detail
