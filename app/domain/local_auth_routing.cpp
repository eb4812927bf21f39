#include "app/domain/local_auth_routing.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::vector<::tovra::bridge::DomainLocalSignInAccount> _nativeUsers(
    const std::vector<LocalSignInAccount>& accounts) {
  std::vector<::tovra::bridge::DomainLocalSignInAccount> out;
  out.reserve(accounts.size());
  for (const auto& a : accounts) out.push_back({a.id, a.role, a.isActive, a.email, a.name});
  return out;
}

std::vector<::tovra::bridge::DomainLocalCredentialSummary> _nativeCredentials(
    const std::vector<LocalCredentialSummary>& credentials) {
  std::vector<::tovra::bridge::DomainLocalCredentialSummary> out;
  out.reserve(credentials.size());
  for (const auto& c : credentials) {
    out.push_back({c.userId, c.hasPassword, c.hasPin, c.disabledAt, c.lockedUntil, c.failedAttemptCount,
                   c.forcePasswordChange, c.lastAuthenticatedAt});
  }
  return out;
}

LocalCredentialSummary localCredentialSummaryOf(const native::LocalCredentialEntity& c) {
  const auto present = [](const std::optional<std::string>& hash) { return hash && !hash->empty(); };
  return {c.userId,      present(c.passwordHash), present(c.pinHash),    c.disabledAt,
          c.lockedUntil, c.failedAttemptCount,    c.forcePasswordChange, c.lastAuthenticatedAt};
}

bool hasConfiguredLocalAccount(const std::vector<LocalCredentialSummary>& credentials,
                               const std::vector<LocalSignInAccount>& accounts) {
  return domainCalls().domainHasConfiguredLocalAccount(_nativeCredentials(credentials),
                                                       _nativeUsers(accounts));
}

std::optional<std::string> localAuthRouteTarget(const std::vector<LocalCredentialSummary>& credentials,
                                                const std::string& status,
                                                const std::vector<LocalSignInAccount>& accounts) {
  return domainCalls().domainLocalAuthRouteTarget(_nativeCredentials(credentials), status,
                                                  _nativeUsers(accounts));
}

}  // namespace tovra::app::domain
