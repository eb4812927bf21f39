#pragma once
// The program's entry: the command line, the commands and every line the
// program writes (standard output and applier.log).
//
// Each line is one compact JSON object with its members in ascending byte
// order, written whole and flushed. A reader takes the last line with "ok" as
// the answer of the run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "update/src/apply.h"
#include "update/src/error.h"
#include "update/src/signature.h"
#include "update/src/system_ops.h"

namespace tovra::update {

using ArgMap = std::map<std::string, std::vector<std::string>>;

struct ParsedArgs {
  std::string command;
  ArgMap options;
};

Result<ParsedArgs> parse_updater_args(const std::vector<std::string>& args);
Result<std::string> arg_text(const ArgMap& map, const std::string& name);
Result<std::uint64_t> arg_whole_number(const ArgMap& map, const std::string& name);
std::vector<std::string> arg_all(const ArgMap& map, const std::string& name);

void print_json_line(const nlohmann::json& object);
void report_progress(std::uint64_t done, std::uint64_t total);
// Appends the run record to <state>/applier.log and prints it; gives back the
// failure of `result`, if any.
Status write_updater_result(const fs::path& state_dir, const std::string& what, const Result<ApplyOutcome>& result);

// What one build of the program carries: its release keys, its timings and its
// system operations.
struct UpdaterConfig {
  ReleaseKeyList release_keys;
  TimingSettings timings;
  std::function<std::unique_ptr<SystemOps>()> make_system;
};

// Runs one command; returns the exit status (0 success, 1 failure).
int updater_main(const std::vector<std::string>& args, const UpdaterConfig& config);

// Makes sure standard input, output and error are open (on /dev/null when the
// program was started without them), and that a closed pipe does not end it.
void prepare_standard_streams();

}  // namespace tovra::update
