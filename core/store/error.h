#pragma once
// tovra::Error: the bridge-facing error of the core. It carries a message and
// the causes that led to it (outermost first). text() is the one text the
// bridge sends to the app: the message alone, so fixed sentences and the
// upper-case codes inside them reach the app unchanged. report() adds the
// causes, for logs and diagnostics.

#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "core/store/store_error.h"

namespace tovra {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message, std::vector<std::string> causes = {})
      : message_(std::move(message)), causes_(std::move(causes)) {}
  // Store errors reach the bridge with their display text unchanged.
  Error(const store::StoreError& error)  // NOLINT(google-explicit-constructor)
      : message_(error.text()) {}
  Error(const store::SqliteError& error)  // NOLINT(google-explicit-constructor)
      : message_(error.message) {}

  // Wraps this error under a new message; the old message becomes the first
  // cause.
  Error context(std::string message) const&;
  Error context(std::string message) &&;

  const std::string& message() const { return message_; }
  const std::vector<std::string>& causes() const { return causes_; }

  // The text the bridge sends.
  const std::string& text() const { return message_; }
  // The message followed by each cause, joined by ": ".
  std::string report() const;

 private:
  std::string message_;
  std::vector<std::string> causes_;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace tovra
