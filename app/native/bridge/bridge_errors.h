#pragma once
// The failures of a bridge call as the app sees them.
//
//   BridgeException       the native function answered an error, also one that
//                         the definition marks as unable to fail; message() is
//                         its text unchanged (codes the app must recognise are
//                         upper-case words inside it)
//   BridgePanicException  the native function panicked; message() is the panic
//                         text
//   BridgeStateError      the bridge is not started (or its start failed), or
//                         it was started twice; nothing was sent
//   BridgeDecodeError     an answer that is not a well-formed frame of the
//                         call's result type; the call fails with it
//   BridgeLoadError       the library could not be opened
//   BridgeSymbolError     the library lacks an export the client needs
//
// what() of the first two is the class name with the message in parentheses.

#include <stdexcept>
#include <string>

namespace tovra::app::native {

class BridgeException : public std::runtime_error {
 public:
  explicit BridgeException(std::string message);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

class BridgePanicException : public std::runtime_error {
 public:
  explicit BridgePanicException(std::string message);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

class BridgeStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class BridgeDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BridgeLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BridgeSymbolError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace tovra::app::native
