#pragma once
// Failures and outcomes of the update applier.
//
// Every operation that can fail hands back one UpdateError. Six kinds carry an
// English text; Io carries an operation context ("rename /opt/tovra") and the
// operating-system error. The code word and message are what the result lines
// and the journal show.
#include <expected>
#include <string>
#include <string_view>
#include <system_error>

namespace tovra::update {

enum class ErrorKind { Signature, ManifestInvalid, Mismatch, Pack, Codec, Swap, Io };

struct UpdateError {
  ErrorKind kind = ErrorKind::Io;
  std::string text;    // the message, or the context "word path" for Io
  std::error_code os;  // only for Io
};

template <class T>
using Result = std::expected<T, UpdateError>;
using Status = std::expected<void, UpdateError>;

inline UpdateError make_error(ErrorKind kind, std::string text) { return {kind, std::move(text), {}}; }
inline std::unexpected<UpdateError> fail(ErrorKind kind, std::string text) {
  return std::unexpected(make_error(kind, std::move(text)));
}
// An Io failure with the context "<word> <path>".
UpdateError io_failure(std::string_view word, std::string_view path, std::error_code os);
inline std::unexpected<UpdateError> fail_io(std::string_view word, std::string_view path, std::error_code os) {
  return std::unexpected(io_failure(word, path, os));
}
std::error_code last_os_error();  // errno as an error code

std::string updater_error_code(const UpdateError& e);
std::string fmt_updater_error(const UpdateError& e);
// The system's text of an operating-system error: "<message> (os error N)".
std::string os_error_text(std::error_code os);

struct ApplyOutcome {
  enum class Kind { Updated, RolledBack, Kept, Untouched, Busy, RollbackPending };
  Kind kind = Kind::Untouched;
  std::string reason;  // only for Untouched

  static ApplyOutcome untouched(std::string why) { return {Kind::Untouched, std::move(why)}; }
  bool operator==(const ApplyOutcome&) const = default;
};
std::string fmt_update_outcome(const ApplyOutcome& o);

}  // namespace tovra::update
