#include "app/domain/user_management.h"

#include "app/domain/domain_calls.h"
#include "app/domain/native_value.h"
#include "app/native/entities/entity_codec.h"

namespace tovra::app::domain {

ManagedUser managedUserOf(const native::AppUserEntity& user) {
  return {user.id, user.name, user.email, user.role, user.isActive, user.version};
}

::tovra::bridge::DomainManagedUser _nativeUser(const ManagedUser& user) {
  return {user.id, user.name, user.email, user.role, user.isActive, nativeJsValue(user.version)};
}

UserSavePlan planUserSave(const std::optional<ManagedUser>& actingUser,
                          const std::optional<std::set<std::string>>& actingPermissions,
                          const UserPatch& patch, const std::string& userId,
                          const std::vector<ManagedUser>& users) {
  std::optional<::tovra::bridge::DomainManagedUser> acting;
  if (actingUser) acting = _nativeUser(*actingUser);
  std::vector<::tovra::bridge::DomainManagedUser> all;
  all.reserve(users.size());
  for (const auto& u : users) all.push_back(_nativeUser(u));
  std::optional<std::vector<std::string>> permissions;
  if (actingPermissions) permissions.emplace(actingPermissions->begin(), actingPermissions->end());

  const auto plan = domainCalls().domainPlanUserSave(
      acting, ::tovra::bridge::DomainUserPatch{patch.name, patch.email, patch.role, patch.isActive}, userId,
      all, permissions);
  if (plan.outcome == "refused") {
    if (!plan.message) throw native::DecodingError("user save plan: a refusal without its reason");
    return UserSaveRefused{*plan.message};
  }
  if (!plan.name || !plan.email || !plan.role || !plan.isActive || !plan.version) {
    throw native::DecodingError("user save plan: a save without all of its values");
  }
  return UserToSave{*plan.name, *plan.email, *plan.role, *plan.isActive, *plan.version};
}

std::string userSaveRefusalMessage(std::string_view reason) {
  if (reason == "missing") return "That user is no longer in this workspace.";
  if (reason == "forbidden") return "Your role cannot manage users.";
  if (reason == "no-email") return "A user needs a username or email to sign in with.";
  if (reason == "invalid-login") {
    return "Use an email address, or a username of 3 to 32 letters or numbers (. _ and - are allowed too).";
  }
  if (reason == "login-taken") return "Somebody in this workspace already signs in with that.";
  if (reason == "self-deactivation") {
    return "You cannot deactivate yourself \u2014 nobody would be able to turn you back on.";
  }
  if (reason == "owner-escalation") return "Only an owner can create or change an owner.";
  if (reason == "last-privileged") {
    return "This would leave the workspace with no active owner or administrator, and nobody able to add "
           "one.";
  }
  return std::string(reason);
}

}  // namespace tovra::app::domain
