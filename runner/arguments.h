#pragma once
// The runner's own reading of its command line: it has no options apart from
// --autostart, and passes every argument on to the app untouched.
#include <string>
#include <vector>

namespace tovra::runner {

// The arguments after the program name.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// True when any argument is exactly "--autostart" (case-sensitive, whole).
bool isAutostarted(const std::vector<std::string>& arguments);

}  // namespace tovra::runner
