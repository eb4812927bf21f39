#pragma once
// One local sign-in attempt decided by the native rule: a missing or
// switched-off secret is refused, a lock in force refuses even the right
// secret, the right secret clears the count, and the fifth wrong attempt in
// a row locks the credential for 15 minutes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tovra::app::domain {

inline constexpr const char* kInvalidCredentialMessage = "Account or credential is invalid.";
inline constexpr const char* kLockedCredentialMessage = "This local account is temporarily locked.";

struct LocalCredentialState {
  bool hasSecret = false;  // a secret of the kind tried: the PIN hash for a PIN, else the password hash
  std::optional<std::string> disabledAt;
  std::optional<std::string> lockedUntil;  // ISO-8601
  std::int64_t failedAttemptCount = 0;
  bool forcePasswordChange = false;
};

// The caller stores failedAttemptCount, lockedUntil and forcePasswordChange
// on the credential row, and the sign-in time when accepted.
struct LocalSignInOutcome {
  bool accepted = false;
  std::optional<std::string> message;
  bool forcePasswordChange = false;
  std::int64_t failedAttemptCount = 0;
  std::optional<std::string> lockedUntil;
  bool operator==(const LocalSignInOutcome&) const = default;
};

LocalSignInOutcome attemptLocalSignIn(const LocalCredentialState& state,
                                      std::chrono::system_clock::time_point now, bool secretMatched);

// A time in UTC as ISO-8601 with milliseconds: "2026-12-17T22:09:31.000Z".
std::string isoUtcMillis(std::chrono::system_clock::time_point time);

}  // namespace tovra::app::domain
