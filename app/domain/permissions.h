#pragma once
// The permission codes a built-in role gives ("owner", "admin", "manager",
// "sales", "inventory", "viewer"); any other role gives none.

#include <set>
#include <string>

namespace tovra::app::domain {

std::set<std::string> permissionsForRole(const std::string& role);

}  // namespace tovra::app::domain
