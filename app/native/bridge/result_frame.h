#pragma once
// Reading a result frame on the app side: the kind byte decides between the
// value, a BridgeException, the end of a stream and a BridgePanicException.
// An error frame is a BridgeException with the error's text for every call,
// also one whose function the definition marks as unable to fail: the core
// answers "<native name> is not available yet" for a function it has not
// built, and that sentence is what the caller gets.
// The value must use up the frame: bytes left after it mean the two sides do
// not agree on the result type, and the call fails instead of returning a
// value read from the wrong layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "app/native/bridge/bridge_errors.h"
#include "bridge/codec/codec.h"

namespace tovra::app::native {

namespace codec = ::tovra::bridge::codec;

// What the client knows of one bridge function.
struct CallSpec {
  int32_t id;
  const char* name;
};

namespace detail {

// Throws what a frame of any kind other than success means, and answers the
// reader placed after the kind byte of a success frame.
codec::Reader openSuccessFrame(const uint8_t* frame, size_t size, const CallSpec& spec);
[[noreturn]] void throwDecodeFault(const codec::DecodeFault& fault, const CallSpec& spec);
void checkUsedUp(const codec::Reader& reader, const CallSpec& spec);

}  // namespace detail

// The value of a result frame of spec's function, R being its result type
// (void for nothing). Throws BridgeException, BridgePanicException or
// BridgeDecodeError as the frame says.
template <class R>
R decodeResultFrame(const uint8_t* frame, size_t size, const CallSpec& spec) {
  codec::Reader reader = detail::openSuccessFrame(frame, size, spec);
  if constexpr (std::is_void_v<R>) {
    detail::checkUsedUp(reader, spec);
  } else {
    try {
      R value = codec::read<R>(reader);
      detail::checkUsedUp(reader, spec);
      return value;
    } catch (const codec::DecodeFault& fault) {
      detail::throwDecodeFault(fault, spec);
    }
  }
}

}  // namespace tovra::app::native
