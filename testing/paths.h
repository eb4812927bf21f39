#pragma once
#include <cstdlib>
#include <string>

namespace tovra::testing {

// The folder of tables that tests read as their oracle: TOVRA_DATA_DIR when
// set, else shared/data beside the source tree this build came from.
inline std::string data_dir() {
  if (const char* data = std::getenv("TOVRA_DATA_DIR"); data != nullptr && *data != '\0') return data;
  std::string dir(TOVRA_TEST_SOURCE_DIR);
  return dir.append("/../shared/data");
}

}  // namespace tovra::testing
