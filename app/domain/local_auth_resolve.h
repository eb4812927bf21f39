#pragma once
// Which local account a sign-in names: among active accounts, the user id
// exactly, then the user name against ids, emails and names (case and
// surrounding spaces ignored), then the email.

#include <optional>
#include <string>
#include <vector>

#include "app/native/entities/entities.g.h"

namespace tovra::app::domain {

// One app user as sign-in sees it.
struct LocalSignInAccount {
  std::string id;
  std::string role;
  bool isActive = false;
  std::string email;
  std::string name;
  bool operator==(const LocalSignInAccount&) const = default;
};

LocalSignInAccount localSignInAccountOf(const native::AppUserEntity& user);

std::optional<LocalSignInAccount> resolveLocalAuthUser(const std::optional<std::string>& email,
                                                       const std::optional<std::string>& userId,
                                                       const std::optional<std::string>& userName,
                                                       const std::vector<LocalSignInAccount>& accounts);

}  // namespace tovra::app::domain
