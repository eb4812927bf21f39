#pragma once
// Where the sign-in flow goes: "/lock" while loading or when a local owner
// or administrator can sign in with a password, "/local-admin" when nobody
// can yet, and nowhere once signed in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/domain/local_auth_resolve.h"
#include "bridge/generated/records.h"

namespace tovra::app::domain {

// One local credential as the routing rule sees it.
struct LocalCredentialSummary {
  std::string userId;
  bool hasPassword = false;
  bool hasPin = false;
  std::optional<std::string> disabledAt;
  std::optional<std::string> lockedUntil;
  std::int64_t failedAttemptCount = 0;
  bool forcePasswordChange = false;
  std::optional<std::string> lastAuthenticatedAt;
};

// A secret counts as present when its hash is a non-empty text.
LocalCredentialSummary localCredentialSummaryOf(const native::LocalCredentialEntity& credential);

bool hasConfiguredLocalAccount(const std::vector<LocalCredentialSummary>& credentials,
                               const std::vector<LocalSignInAccount>& accounts);

// `status` is "loading", "setup_required", "signed_out" or "signed_in".
std::optional<std::string> localAuthRouteTarget(const std::vector<LocalCredentialSummary>& credentials,
                                                const std::string& status,
                                                const std::vector<LocalSignInAccount>& accounts);

std::vector<::tovra::bridge::DomainLocalSignInAccount> _nativeUsers(
    const std::vector<LocalSignInAccount>& accounts);
std::vector<::tovra::bridge::DomainLocalCredentialSummary> _nativeCredentials(
    const std::vector<LocalCredentialSummary>& credentials);

}  // namespace tovra::app::domain
