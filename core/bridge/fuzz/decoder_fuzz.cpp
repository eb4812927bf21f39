// libFuzzer target over the bridge's decoders: the first byte picks a
// function, the rest are its argument bytes. Every input must end in a value
// or a DecodeFault; anything else (a crash, a sanitizer report, a huge
// allocation) is a finding.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "bridge/codec/codec.h"
#include "bridge/generated/argument_decoders.h"

using namespace tovra::bridge;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  constexpr size_t count = std::size(arguments::kArgumentReaders);
  const auto& reader = arguments::kArgumentReaders[(data[0] | (data[1] << 8)) % count];
  codec::Reader r(data + 2, size - 2);
  try {
    reader.read(r);
  } catch (const codec::DecodeFault&) {
  }
  return 0;
}
