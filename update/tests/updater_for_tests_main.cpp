// tovra_update as the tests run it: the test release key and short timings.
#include <string>
#include <vector>

#include "test_key.h"
#include "update/src/commands.h"

int main(int argc, char** argv) {
  using namespace tovra::update;
  using namespace std::chrono_literals;
  prepare_standard_streams();
  UpdaterConfig config;
  config.release_keys = testing::test_release_keys();
  config.timings = {.exit_budget = 1s, .health_deadline = 3s, .move_budget = 1s, .verdict_wait = 500ms,
                    .poll_interval = 20ms, .exit_grace = 200ms};
  config.make_system = [] { return std::make_unique<LinuxSystemOps>(LinuxSystemOps::default_autostart_dir()); };
  const std::vector<std::string> args(argv + 1, argv + argc);
  return updater_main(args, config);
}
