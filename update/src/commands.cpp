#include "update/src/commands.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/update_protocol.h"
#include "update/src/pack/stage.h"
#include "update/src/plan.h"

namespace tovra::update {

namespace protocol = platform::update_protocol;

namespace {

std::unexpected<UpdateError> cli_fail(std::string text) { return fail(ErrorKind::ManifestInvalid, std::move(text)); }

std::string dump_line(const nlohmann::json& object) {
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int write_failure_and_exit(const UpdateError& e) {
  print_json_line({{"ok", false}, {"code", updater_error_code(e)}, {"message", fmt_updater_error(e)}});
  return 1;
}

fs::path own_program_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

Result<Manifest> load_release_manifest(const ArgMap& args, const UpdaterConfig& config) {
  auto keys = trusted_release_keys(config.release_keys);
  if (!keys) return std::unexpected(keys.error());
  if (keys->empty()) return fail(ErrorKind::Signature, "this build carries no release key");
  auto manifest_path = arg_text(args, "manifest");
  if (!manifest_path) return std::unexpected(manifest_path.error());
  auto manifest_bytes = read_file(*manifest_path);
  if (!manifest_bytes) return std::unexpected(manifest_bytes.error());
  auto signature_path = arg_text(args, "signature");
  if (!signature_path) return std::unexpected(signature_path.error());
  auto signature_bytes = read_file(*signature_path);
  if (!signature_bytes) return std::unexpected(signature_bytes.error());
  return verify_signed_manifest(*manifest_bytes, *signature_bytes, *keys);
}

Result<nlohmann::json> run_plan(const ArgMap& args, const UpdaterConfig& config) {
  auto manifest = load_release_manifest(args, config);
  if (!manifest) return std::unexpected(manifest.error());
  auto expect_version = arg_text(args, "expect-version");
  if (!expect_version) return std::unexpected(expect_version.error());
  auto expect_build = arg_whole_number(args, "expect-build");
  if (!expect_build) return std::unexpected(expect_build.error());
  if (manifest->version != *expect_version || manifest->buildNumber != *expect_build)
    return cli_fail(fmt::format("the manifest is for {} build {}, not the offered {} build {}", manifest->version,
                                manifest->buildNumber, *expect_version, *expect_build));
  const std::vector<std::string> forced_list = arg_all(args, "force-blob");
  const std::set<std::string> forced(forced_list.begin(), forced_list.end());
  auto install_dir = arg_text(args, "install-dir");
  if (!install_dir) return std::unexpected(install_dir.error());
  auto installed_build = arg_whole_number(args, "installed-build");
  if (!installed_build) return std::unexpected(installed_build.error());
  auto plan = build_update_plan(*manifest, *install_dir, forced, *installed_build);
  if (!plan) return std::unexpected(plan.error());
  return nlohmann::json{{"ok", true}, {"plan", plan_to_json(*plan)}};
}

Result<nlohmann::json> run_stage(const ArgMap& args, const UpdaterConfig& config) {
  auto manifest = load_release_manifest(args, config);
  if (!manifest) return std::unexpected(manifest.error());
  auto install_dir = arg_text(args, "install-dir");
  if (!install_dir) return std::unexpected(install_dir.error());
  auto downloads_dir = arg_text(args, "downloads-dir");
  if (!downloads_dir) return std::unexpected(downloads_dir.error());
  auto next_dir = arg_text(args, "next-dir");
  if (!next_dir) return std::unexpected(next_dir.error());
  auto installed_build = arg_whole_number(args, "installed-build");
  if (!installed_build) return std::unexpected(installed_build.error());
  auto staged = stage_next_folder(*manifest, *install_dir, *downloads_dir, *next_dir, *installed_build, report_progress);
  if (!staged) return std::unexpected(staged.error());
  if (!staged->needBlobs.empty()) return nlohmann::json{{"ok", true}, {"needBlobs", staged->needBlobs}};
  const StageReady& r = staged->ready;
  return nlohmann::json{
      {"ok", true},
      {"ready", {{"files", r.files}, {"patched", r.patched}, {"reused", r.reused}, {"unpacked", r.unpacked}}}};
}

int run_apply(const ArgMap& args, const UpdaterConfig& config) {
  ApplyRequest request;
  for (const auto& [name, field] : std::initializer_list<std::pair<std::string, fs::path*>>{
           {std::string(protocol::kStateDirOption), &request.state_dir},
           {"install-dir", &request.install_dir},
           {"next-dir", &request.next_dir},
           {"prev-dir", &request.prev_dir},
           {"manifest", &request.manifest},
           {"signature", &request.signature}}) {
    auto value = arg_text(args, name);
    if (!value) return write_failure_and_exit(value.error());
    *field = *value;
  }
  auto from_build = arg_whole_number(args, "from-build");
  if (!from_build) return write_failure_and_exit(from_build.error());
  // The journal keeps these three folders for resume, which moves only the
  // install folder and its own ".next" and ".prev" siblings.
  if (!update_folders_are_siblings(request.install_dir.string(), request.next_dir.string(),
                                   request.prev_dir.string()))
    return write_failure_and_exit(make_error(
        ErrorKind::ManifestInvalid,
        "--install-dir must be an absolute path, with --next-dir and --prev-dir its \".next\" and \".prev\" siblings"));
  request.from_build = *from_build;
  request.applier = own_program_path();
  request.timings = config.timings;
  auto keys = trusted_release_keys(config.release_keys);
  if (!keys) return write_failure_and_exit(keys.error());
  auto system = config.make_system();
  const auto result = apply_update(request, *keys, *system);
  if (auto w = write_updater_result(request.state_dir, "apply", result); !w) return write_failure_and_exit(w.error());
  return 0;
}

int run_resume(const ArgMap& args, const UpdaterConfig& config) {
  auto state_dir = arg_text(args, std::string(protocol::kStateDirOption));
  if (!state_dir) return write_failure_and_exit(state_dir.error());
  auto system = config.make_system();
  const auto result = resume_update(*state_dir, config.timings, *system);
  if (auto w = write_updater_result(*state_dir, std::string(protocol::kResumeCommand), result); !w)
    return write_failure_and_exit(w.error());
  return 0;
}

}  // namespace

Result<ParsedArgs> parse_updater_args(const std::vector<std::string>& args) {
  if (args.empty()) return cli_fail("no command given");
  ParsedArgs parsed;
  parsed.command = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || !arg.starts_with("--")) return cli_fail(fmt::format("unexpected argument {}", arg));
    const std::string name = arg.substr(2);
    if (i + 1 >= args.size()) return cli_fail(fmt::format("--{} needs a value", name));
    parsed.options[name].push_back(args[++i]);
  }
  return parsed;
}

Result<std::string> arg_text(const ArgMap& map, const std::string& name) {
  const auto it = map.find(name);
  if (it == map.end() || it->second.empty()) return cli_fail(fmt::format("--{} is required", name));
  return it->second.back();
}

Result<std::uint64_t> arg_whole_number(const ArgMap& map, const std::string& name) {
  auto text = arg_text(map, name);
  if (!text) return std::unexpected(text.error());
  std::string_view digits = *text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  bool ok = !digits.empty();
  for (const char c : digits) {
    if (c < '0' || c > '9') ok = false;
  }
  std::uint64_t value = 0;
  if (ok) {
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    ok = r.ec == std::errc() && r.ptr == digits.data() + digits.size();
  }
  if (!ok) return cli_fail(fmt::format("--{} must be a whole number", name));
  return value;
}

std::vector<std::string> arg_all(const ArgMap& map, const std::string& name) {
  const auto it = map.find(name);
  return it == map.end() ? std::vector<std::string>() : it->second;
}

void print_json_line(const nlohmann::json& object) {
  static std::mutex stdout_lock;
  const std::string line = dump_line(object) + "\n";
  std::lock_guard guard(stdout_lock);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void report_progress(std::uint64_t done, std::uint64_t total) { print_json_line({{"progress", done}, {"total", total}}); }

Status write_updater_result(const fs::path& state_dir, const std::string& what, const Result<ApplyOutcome>& result) {
  nlohmann::json record{{"what", what}};
  if (result) {
    record["outcome"] = fmt_update_outcome(*result);
  } else {
    record["code"] = updater_error_code(result.error());
    record["message"] = fmt_updater_error(result.error());
  }
  const std::string line = dump_line(record) + "\n";
  const fs::path log = state_dir / "applier.log";
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    [[maybe_unused]] const auto n = ::write(fd, line.data(), line.size());
    ::close(fd);
  }
  print_json_line(record);
  if (!result) return std::unexpected(result.error());
  return {};
}

void prepare_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0) {
      const int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null_fd >= 0 && null_fd != fd) {
        ::dup2(null_fd, fd);
        ::close(null_fd);
      }
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

int updater_main(const std::vector<std::string>& args, const UpdaterConfig& config) {
  auto parsed = parse_updater_args(args);
  if (!parsed) return write_failure_and_exit(parsed.error());
  const std::string& command = parsed->command;
  if (command == "version") {
    print_json_line({{"ok", true}, {"protocol", 1}});
    return 0;
  }
  if (command == "plan" || command == "stage") {
    auto answer = command == "plan" ? run_plan(parsed->options, config) : run_stage(parsed->options, config);
    if (!answer) return write_failure_and_exit(answer.error());
    print_json_line(*answer);
    return 0;
  }
  if (command == "apply") return run_apply(parsed->options, config);
  if (command == protocol::kResumeCommand) return run_resume(parsed->options, config);
  return write_failure_and_exit(make_error(ErrorKind::ManifestInvalid, fmt::format("unknown command {}", command)));
}

}  // namespace tovra::update
