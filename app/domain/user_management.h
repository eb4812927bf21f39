#pragma once
// Whether a user may be saved, decided by the native rule: the plan is
// either the values to store or a refusal code ("missing", "forbidden",
// "no-email", "invalid-login", "login-taken", "self-deactivation",
// "owner-escalation", "last-privileged").

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/native/entities/entities.g.h"
#include "bridge/generated/records.h"

namespace tovra::app::domain {

struct ManagedUser {
  std::string id;
  std::string name;
  std::string email;
  std::string role;
  bool isActive = false;
  std::int64_t version = 0;
};

ManagedUser managedUserOf(const native::AppUserEntity& user);

// An absent value keeps the user's current one.
struct UserPatch {
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> role;
  std::optional<bool> isActive;
};

struct UserToSave {
  std::string name;
  std::string email;
  std::string role;
  bool isActive = false;
  double version = 0;  // the caller stores it as an integer
  bool operator==(const UserToSave&) const = default;
};

struct UserSaveRefused {
  std::string reason;
  bool operator==(const UserSaveRefused&) const = default;
};

using UserSavePlan = std::variant<UserToSave, UserSaveRefused>;

// Throws native::DecodingError when the answer lacks the values of its kind.
UserSavePlan planUserSave(const std::optional<ManagedUser>& actingUser,
                          const std::optional<std::set<std::string>>& actingPermissions,
                          const UserPatch& patch, const std::string& userId,
                          const std::vector<ManagedUser>& users);

// The message the user management screen shows for a refusal code; the
// code itself for a code it does not know.
std::string userSaveRefusalMessage(std::string_view reason);

::tovra::bridge::DomainManagedUser _nativeUser(const ManagedUser& user);

}  // namespace tovra::app::domain
