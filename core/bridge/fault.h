#pragma once
// Faults of a bridge call. A fault (any exception other than tovra::Error and
// Unavailable) ends the call with a panic frame carrying its message; the
// library, the handler and the worker pool stay usable.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tovra::bridge {

// A failed check inside a core function: a panic frame, never an error frame.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A function whose core work is not written yet; answered with an error frame
// "<native name> is not available yet".
class Unavailable : public std::runtime_error {
 public:
  explicit Unavailable(std::string_view function_name)
      : std::runtime_error(std::string(function_name) + " is not available yet") {}
};

[[noreturn]] inline void throw_unavailable(std::string_view function_name) { throw Unavailable(function_name); }

}  // namespace tovra::bridge
