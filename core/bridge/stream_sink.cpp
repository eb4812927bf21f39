#include "core/bridge/stream_sink.h"

#include <charconv>

namespace tovra::bridge {

std::shared_ptr<StreamSink> make_stream_sink(const std::string& port_text) {
  std::string_view digits = port_text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  auto fail = [&](const char* why) -> std::shared_ptr<StreamSink> {
    throw codec::DecodeFault("called `Result::unwrap()` on an `Err` value: the stream port \"" + port_text +
                             "\" " + why);
  };
  if (digits.empty()) return fail("holds no digits");
  for (char c : digits) {
    if (c < '0' || c > '9') return fail("is not a decimal number");
  }
  // Parse with the sign so that the most negative int64 fits.
  std::string signed_digits = (negative ? "-" : "") + std::string(digits);
  int64_t port = 0;
  auto [end, error] = std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), port);
  if (error != std::errc() || end != signed_digits.data() + signed_digits.size()) {
    return fail("does not fit a 64-bit port number");
  }
  return std::make_shared<StreamSink>(port);
}

}  // namespace tovra::bridge
