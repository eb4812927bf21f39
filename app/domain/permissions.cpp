#include "app/domain/permissions.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::set<std::string> permissionsForRole(const std::string& role) {
  const auto codes = domainCalls().domainPermissionsForRole(role);
  return {codes.begin(), codes.end()};
}

}  // namespace tovra::app::domain
