#pragma once
// The folder that holds the running program, found through /proc/self/exe;
// "." when the system does not say.
#include <string>

namespace tovra::platform {

std::string programFolder();

}  // namespace tovra::platform
