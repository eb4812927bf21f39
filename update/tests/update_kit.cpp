#include "update_kit.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include "update/src/fsutil/fsutil.h"
#include "update/src/pack/stage.h"
#include "update/src/signature.h"

extern char** environ;

namespace tovra::update::testing {

std::string zstd_compress(std::string_view data, int level) {
  std::string out(ZSTD_compressBound(data.size()), '\0');
  const size_t n = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), level);
  if (ZSTD_isError(n)) throw std::runtime_error(ZSTD_getErrorName(n));
  out.resize(n);
  return out;
}

std::string zstd_patch(std::string_view old_bytes, std::string_view new_bytes, int level) {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, level);
  int window_log = 10;
  while (window_log < 31 && (std::size_t{1} << window_log) < old_bytes.size() + new_bytes.size()) ++window_log;
  ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, window_log);
  ZSTD_CCtx_setParameter(c, ZSTD_c_enableLongDistanceMatching, 1);
  ZSTD_CCtx_refPrefix(c, old_bytes.data(), old_bytes.size());
  std::string out(ZSTD_compressBound(new_bytes.size()), '\0');
  const size_t n = ZSTD_compress2(c, out.data(), out.size(), new_bytes.data(), new_bytes.size());
  ZSTD_freeCCtx(c);
  if (ZSTD_isError(n)) throw std::runtime_error(ZSTD_getErrorName(n));
  out.resize(n);
  return out;
}

std::string make_pack_raw(std::string_view header, std::string_view data) {
  std::string out = "WVK1";
  const auto h = static_cast<std::uint32_t>(header.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((h >> (8 * i)) & 0xFF);
  out += header;
  out += data;
  return out;
}

std::string make_pack(const std::vector<PackPart>& parts) {
  nlohmann::json entries = nlohmann::json::array();
  std::string data;
  for (const PackPart& p : parts) {
    const std::string patch = zstd_patch(p.old_bytes, p.new_bytes);
    entries.push_back({{"path", p.path},
                       {"fromSha256", sha256_hex(p.old_bytes)},
                       {"toSha256", sha256_hex(p.new_bytes)},
                       {"toSize", p.new_bytes.size()},
                       {"offset", data.size()},
                       {"length", patch.size()}});
    data += patch;
  }
  return make_pack_raw(nlohmann::json{{"entries", entries}}.dump(), data);
}

ordered_json release_manifest(const Build& b, const std::string& blob_base_url) {
  ordered_json files = ordered_json::array();
  for (const auto& [path, content] : b.files) {
    const std::string blob = zstd_compress(content);
    files.push_back({{"path", path},
                     {"size", content.size()},
                     {"sha256", sha256_hex(content)},
                     {"blob", {{"size", blob.size()}, {"sha256", sha256_hex(blob)}}}});
  }
  ordered_json m;
  m["schemaVersion"] = 1;
  m["packageId"] = "tovra_app";
  m["platform"] = "windows";
  m["arch"] = "x64";
  m["channel"] = "stable";
  m["version"] = b.version;
  m["buildNumber"] = b.number;
  m["apply"] = "auto";
  m["executable"] = b.executable;
  m["blobBaseUrl"] = blob_base_url;
  m["files"] = files;
  m["deltas"] = ordered_json::array();
  m["applier"] = {{"path", b.applier}, {"sha256", sha256_hex(b.files.at(b.applier))}};
  m["installer"] = {{"url", "https://example.invalid/setup.exe"}, {"size", 1234}, {"sha256", std::string(64, 'a')}};
  return m;
}

std::string add_pack(ordered_json& manifest, const Build& from, const Build& to, const std::string& url) {
  std::vector<PackPart> parts;
  ordered_json entries = ordered_json::array();
  for (const auto& [path, content] : to.files) {
    const auto old = from.files.find(path);
    if (old == from.files.end() || old->second == content) continue;
    parts.push_back({path, old->second, content});
    entries.push_back({{"path", path}, {"fromSha256", sha256_hex(old->second)}});
  }
  std::string pack = make_pack(parts);
  manifest["deltas"].push_back(
      {{"fromBuild", from.number}, {"url", url}, {"size", pack.size()}, {"sha256", sha256_hex(pack)}, {"entries", entries}});
  return pack;
}

void write_text(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_blobs(const Build& b, const fs::path& folder) {
  for (const auto& [path, content] : b.files) {
    const std::string blob = zstd_compress(content);
    write_text(folder / (sha256_hex(blob) + ".zst"), blob);
  }
}

void write_build(const Build& b, const fs::path& folder) {
  for (const auto& [path, content] : b.files) {
    const fs::path target = join_release_path(folder, path);
    write_text(target, content);
    if (path == b.executable) fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
  }
}

std::string sign_manifest(std::string_view bytes, const std::string& key_id) {
  const TestKeyPair pair = test_key_pair();
  const std::string message = signed_manifest_message(bytes);
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       pair.secret_key.data());
  return nlohmann::json{{"algorithm", "ed25519"}, {"publicKeyId", key_id}, {"value", base64(sig, sizeof sig)}}.dump();
}

void write_signed(const fs::path& folder, const std::string& manifest_text) {
  write_text(folder / "files.json", manifest_text);
  write_text(folder / "files.json.sig", sign_manifest(manifest_text));
}

RunResult run_updater(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<std::string> argv_text{TOVRA_TEST_UPDATER_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  RunResult result;
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return result;
  }
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.raw.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(result.raw);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) result.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return result;
}

struct FolderServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

FolderServer::FolderServer(fs::path root) : impl_(std::make_unique<Impl>()) {
  fs::create_directories(root);
  impl_->server.set_mount_point("/", root.string());
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FolderServer::~FolderServer() {
  impl_->server.stop();
  impl_->thread.join();
}

std::string FolderServer::base_url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

bool download(const std::string& url, const fs::path& path) {
  const std::string prefix = "http://127.0.0.1:";
  if (!url.starts_with(prefix)) return false;
  const std::size_t slash = url.find('/', prefix.size());
  const int port = std::stoi(url.substr(prefix.size(), slash - prefix.size()));
  httplib::Client client("127.0.0.1", port);
  auto res = client.Get(url.substr(slash));
  if (!res || res->status != 200) return false;
  write_text(path, res->body);
  return true;
}

namespace {

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

std::string fake_app_conf(const fs::path& state, std::uint64_t build, const std::string& verdict) {
  return "state=" + state.string() + "\nbuild=" + std::to_string(build) + "\nverdict=" + verdict + "\nlinger_ms=4000\n";
}

}  // namespace

const char* fake_app_path() { return TOVRA_FAKE_APP_PATH; }

TimingSettings short_timings() {
  using namespace std::chrono_literals;
  return {.exit_budget = 400ms, .health_deadline = 2500ms, .move_budget = 400ms, .verdict_wait = 300ms,
          .poll_interval = 20ms, .exit_grace = 200ms};
}

Scenario::Scenario(const fs::path& r, std::string new_verdict, std::uint64_t from)
    : root(r),
      install(r / "app"),
      next(r / "app.next"),
      prev(r / "app.prev"),
      failed(r / "app.failed"),
      state(r / "state"),
      downloads(r / "downloads"),
      release(r / "release") {
  const std::string app_binary = read_text(fake_app_path());
  const std::string core = random_bytes(96 * 1024, 7);
  std::string core_new = core;
  for (std::size_t i = 1000; i < 1200; ++i) core_new[i] = static_cast<char>(core_new[i] ^ 0x5A);
  core_new += "appended in the new build";
  old_build = {from, "1.4.0", {}};
  old_build.files = {{"tovra_app", app_binary},
                     {"tovra_update", "applier of build " + std::to_string(from)},
                     {"fake-app.conf", fake_app_conf(state, from, "silent")},
                     {"lib/core.bin", core},
                     {"readme.txt", "Tovra point of sale\n"}};
  new_build = {from + 1, "1.5.0", {}};
  new_build.files = {{"tovra_app", app_binary},
                     {"tovra_update", "applier of build " + std::to_string(from + 1)},
                     {"fake-app.conf", fake_app_conf(state, from + 1, new_verdict)},
                     {"lib/core.bin", core_new},
                     {"readme.txt", "Tovra point of sale\n"},
                     {"data/new.txt", "only in the new build\n"}};
  fs::create_directories(state);
  write_build(old_build, install);
  manifest = release_manifest(new_build, "http://127.0.0.1:9/blobs/");
  const std::string pack = add_pack(manifest, old_build, new_build, "http://127.0.0.1:9/packs/from.wvk");
  write_text(downloads / ("from-" + std::to_string(from) + ".wvk"), pack);
  write_blobs(new_build, downloads);
  publish();
}

void Scenario::publish() const { write_signed(release, manifest.dump(2)); }

Manifest Scenario::parsed() const { return *parse_manifest(manifest.dump()); }

ApplyRequest Scenario::request(const TimingSettings& timings) const {
  ApplyRequest r;
  r.state_dir = state;
  r.install_dir = install;
  r.next_dir = next;
  r.prev_dir = prev;
  r.manifest = release / "files.json";
  r.signature = release / "files.json.sig";
  r.applier = state / "tovra_update";
  r.timings = timings;
  r.from_build = old_build.number;
  return r;
}

std::vector<std::uint64_t> Scenario::launches() const {
  std::vector<std::uint64_t> out;
  std::istringstream in(read_text(state / "launches.log"));
  std::uint64_t build = 0;
  long pid = 0;
  while (in >> build >> pid) out.push_back(build);
  return out;
}

std::vector<std::uint64_t> Scenario::launches_after(std::size_t count) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (launches().size() < count && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return launches();
}

std::uint64_t Scenario::installed_build() const {
  const std::string conf = read_text(install / "fake-app.conf");
  const auto at = conf.find("build=");
  if (at == std::string::npos) return 0;
  return std::stoull(conf.substr(at + 6));
}

void Scenario::stage() const {
  auto staged = stage_next_folder(parsed(), install, downloads, next, old_build.number, {});
  if (!staged) throw std::runtime_error("staging the scenario failed: " + fmt_updater_error(staged.error()));
  if (!staged->needBlobs.empty()) throw std::runtime_error("staging the scenario needs " + staged->needBlobs[0]);
}

void Scenario::end_fake_apps() const {
  std::istringstream in(read_text(state / "launches.log"));
  std::uint64_t build = 0;
  long pid = 0;
  while (in >> build >> pid) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace tovra::update::testing
