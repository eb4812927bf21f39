#include "runner/arguments.h"

#include <algorithm>

namespace tovra::runner {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i) out.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return out;
}

bool isAutostarted(const std::vector<std::string>& arguments) {
  return std::ranges::find(arguments, std::string("--autostart")) != arguments.end();
}

}  // namespace tovra::runner
