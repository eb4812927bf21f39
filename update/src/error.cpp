#include "update/src/error.h"

#include <cerrno>
#include <cstdio>

#include <fmt/format.h>

namespace tovra::update {

UpdateError io_failure(std::string_view word, std::string_view path, std::error_code os) {
  return {ErrorKind::Io, fmt::format("{} {}", word, path), os};
}

std::error_code last_os_error() { return {errno, std::system_category()}; }

namespace {

bool is_errno_category(const std::error_code& ec) {
  return ec.category() == std::system_category() || ec.category() == std::generic_category();
}

}  // namespace

std::string updater_error_code(const UpdateError& e) {
  switch (e.kind) {
    case ErrorKind::Signature: return "signature";
    case ErrorKind::ManifestInvalid: return "manifest";
    case ErrorKind::Mismatch: return "mismatch";
    case ErrorKind::Pack: return "pack";
    case ErrorKind::Codec: return "codec";
    case ErrorKind::Swap: return "swap";
    case ErrorKind::Io: break;
  }
  if (is_errno_category(e.os)) {
    switch (e.os.value()) {
      case EACCES:
      case EPERM: return "access_denied";
      case ENOSPC:
      case EDQUOT: return "disk_full";
      default: break;
    }
  }
  return "io";
}

std::string os_error_text(std::error_code os) {
  std::string msg = os.message();
  while (!msg.empty() && (msg.back() == ' ' || msg.back() == '\n' || msg.back() == '\r' || msg.back() == '\t'))
    msg.pop_back();
  if (is_errno_category(os)) return fmt::format("{} (os error {})", msg, os.value());
  return msg;
}

std::string fmt_updater_error(const UpdateError& e) {
  switch (e.kind) {
    case ErrorKind::Signature: return "signature: " + e.text;
    case ErrorKind::ManifestInvalid: return "manifest: " + e.text;
    case ErrorKind::Mismatch: return "mismatch: " + e.text;
    case ErrorKind::Pack: return "pack: " + e.text;
    case ErrorKind::Codec: return "codec: " + e.text;
    case ErrorKind::Swap: return "swap: " + e.text;
    case ErrorKind::Io: break;
  }
  return e.text + ": " + os_error_text(e.os);
}

std::string fmt_update_outcome(const ApplyOutcome& o) {
  switch (o.kind) {
    case ApplyOutcome::Kind::Updated: return "Updated";
    case ApplyOutcome::Kind::RolledBack: return "RolledBack";
    case ApplyOutcome::Kind::Kept: return "Kept";
    case ApplyOutcome::Kind::Busy: return "Busy";
    case ApplyOutcome::Kind::RollbackPending: return "RollbackPending";
    case ApplyOutcome::Kind::Untouched: break;
  }
  std::string out = "Untouched(\"";
  for (unsigned char c : o.reason) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{{{:x}}}", c);
        else out += static_cast<char>(c);
    }
  }
  out += "\")";
  return out;
}

}  // namespace tovra::update
