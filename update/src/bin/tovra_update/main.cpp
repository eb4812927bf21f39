// tovra_update: applies a signed release to the installation folder.
#include <string>
#include <vector>

#include "update/release_keys.h"
#include "update/src/commands.h"

int main(int argc, char** argv) {
  using namespace tovra::update;
  prepare_standard_streams();
  UpdaterConfig config;
  config.release_keys = {{TOVRA_RELEASE_KEY_ID_TEXT, TOVRA_RELEASE_PUBLIC_KEY_TEXT}};
  config.make_system = [] { return std::make_unique<LinuxSystemOps>(LinuxSystemOps::default_autostart_dir()); };
  const std::vector<std::string> args(argv + 1, argv + argc);
  return updater_main(args, config);
}
