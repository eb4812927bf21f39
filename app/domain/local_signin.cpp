#include "app/domain/local_signin.h"

#include <fmt/format.h>

#include <ctime>

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::string isoUtcMillis(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(time);
  const auto secs = floor<seconds>(ms);
  const auto millis = (ms - secs).count();
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
}

LocalSignInOutcome attemptLocalSignIn(const LocalCredentialState& state,
                                      std::chrono::system_clock::time_point now, bool secretMatched) {
  const ::tovra::bridge::DomainLocalCredentialState native{state.hasSecret, state.disabledAt,
                                                           state.lockedUntil, state.failedAttemptCount,
                                                           state.forcePasswordChange};
  const auto answer = domainCalls().domainAttemptLocalSignIn(native, isoUtcMillis(now), secretMatched);
  return LocalSignInOutcome{answer.accepted, answer.message, answer.forcePasswordChange,
                            answer.failedAttemptCount, answer.lockedUntil};
}

}  // namespace tovra::app::domain
