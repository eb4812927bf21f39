#include "app/domain/local_auth_resolve.h"

#include "app/domain/domain_calls.h"
#include "app/domain/local_auth_routing.h"

namespace tovra::app::domain {

LocalSignInAccount localSignInAccountOf(const native::AppUserEntity& user) {
  return {user.id, user.role, user.isActive, user.email, user.name};
}

std::optional<LocalSignInAccount> resolveLocalAuthUser(const std::optional<std::string>& email,
                                                       const std::optional<std::string>& userId,
                                                       const std::optional<std::string>& userName,
                                                       const std::vector<LocalSignInAccount>& accounts) {
  const auto answer =
      domainCalls().domainResolveLocalAuthUser(_nativeUsers(accounts), userId, userName, email);
  if (!answer) return std::nullopt;
  return LocalSignInAccount{answer->id, answer->role, answer->isActive, answer->email, answer->name};
}

}  // namespace tovra::app::domain
