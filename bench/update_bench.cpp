// Staging a 200 MB release from a patch pack, beside `zstd -d --patch-from` on
// the same patches. Prints the time of each, their ratio (goal: at most 1.3),
// and the peak memory of a staging process against the largest file plus the
// pack (goal: at most that).
//
// The release: four 50 MB files, each changed in places and grown a little.
// Staging runs in a child process (this program with --stage-child) so its
// peak resident memory is its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <nlohmann/json.hpp>

#include "update/src/fsutil/fsutil.h"
#include "update/src/manifest.h"
#include "update/src/pack/stage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tovra::update;

constexpr std::size_t kFiles = 4;
constexpr std::size_t kFileSize = 50u << 20;

struct Child {
  double seconds = 0;
  long max_rss_kib = 0;
  int status = -1;
};

Child run_child(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  // fork, not posix_spawn: a vfork-style child would carry this process's own
  // peak memory into its figure.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, 1);
    ::dup2(null_fd, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  Child c;
  if (pid < 0) return c;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.max_rss_kib = usage.ru_maxrss;
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

// Text-like content: words from a small vocabulary, so zstd works as it does
// on program files rather than on noise.
std::string make_content(std::size_t size, unsigned seed) {
  static const char* words[] = {"tovra ", "sale ", "stock ", "invoice ", "till ", "receipt ", "customer ", "price ",
                                "\x01\x02\x03", "0x7f3a ", "return ", "{\n", "}\n", "call ", "jmp ", "mov "};
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 16);
  while (out.size() < size) {
    out += words[rng() % 16];
    if (rng() % 7 == 0) out += static_cast<char>(rng() & 0xFF);
  }
  out.resize(size);
  return out;
}

std::string make_patch(const std::string& old_bytes, const std::string& new_bytes) {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 3);
  ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, 27);
  ZSTD_CCtx_setParameter(c, ZSTD_c_enableLongDistanceMatching, 1);
  ZSTD_CCtx_refPrefix(c, old_bytes.data(), old_bytes.size());
  std::string out(ZSTD_compressBound(new_bytes.size()), '\0');
  const size_t n = ZSTD_compress2(c, out.data(), out.size(), new_bytes.data(), new_bytes.size());
  ZSTD_freeCCtx(c);
  out.resize(ZSTD_isError(n) ? 0 : n);
  return out;
}

void write_bytes(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::FILE* f = std::fopen(p.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Mean seconds per run of each side, for the ratio printed at the end.
double g_stage_seconds = 0;
double g_cli_seconds = 0;

struct Release {
  fs::path root;
  std::uint64_t pack_bytes = 0;
  std::uint64_t largest_file = 0;
  std::uint64_t release_bytes = 0;
};

const Release& release() {
  static const Release r = [] {
    Release out;
    out.root = fs::temp_directory_path() / ("tovra-update-bench-" + std::to_string(::getpid()));
    fs::remove_all(out.root);
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    nlohmann::json entries = nlohmann::json::array();
    nlohmann::ordered_json delta_entries = nlohmann::ordered_json::array();
    std::string data;
    for (std::size_t i = 0; i < kFiles; ++i) {
      const std::string path = "bin/part" + std::to_string(i) + ".dll";
      const std::string old_bytes = make_content(kFileSize, static_cast<unsigned>(i));
      std::string new_bytes = old_bytes;
      std::mt19937 rng(static_cast<unsigned>(100 + i));
      for (int k = 0; k < 2000; ++k) new_bytes[rng() % new_bytes.size()] = static_cast<char>(rng() & 0xFF);
      new_bytes.insert(new_bytes.size() / 2, make_content(256 << 10, static_cast<unsigned>(200 + i)));
      write_bytes(out.root / "app" / path, old_bytes);
      const std::string patch = make_patch(old_bytes, new_bytes);
      write_bytes(out.root / "cli" / (path + ".zst"), patch);  // the same patch for the zstd tool
      entries.push_back({{"path", path}, {"fromSha256", sha256_hex(old_bytes)}, {"toSha256", sha256_hex(new_bytes)},
                         {"toSize", new_bytes.size()}, {"offset", data.size()}, {"length", patch.size()}});
      data += patch;
      files.push_back({{"path", path}, {"size", new_bytes.size()}, {"sha256", sha256_hex(new_bytes)},
                       {"blob", {{"size", 1}, {"sha256", std::string(64, '0')}}}});
      delta_entries.push_back({{"path", path}, {"fromSha256", sha256_hex(old_bytes)}});
      out.largest_file = std::max<std::uint64_t>(out.largest_file, new_bytes.size());
      out.release_bytes += new_bytes.size();
    }
    const std::string header = nlohmann::json{{"entries", entries}}.dump();
    std::string pack = "WVK1";
    for (int k = 0; k < 4; ++k) pack += static_cast<char>((header.size() >> (8 * k)) & 0xFF);
    pack += header;
    pack += data;
    write_bytes(out.root / "downloads" / "from-1.wvk", pack);
    out.pack_bytes = pack.size();
    nlohmann::ordered_json m;
    m["schemaVersion"] = 1;
    m["packageId"] = "tovra_app";
    m["platform"] = "windows";
    m["arch"] = "x64";
    m["channel"] = "stable";
    m["version"] = "2.0";
    m["buildNumber"] = 2;
    m["apply"] = "auto";
    m["executable"] = "bin/part0.dll";
    m["blobBaseUrl"] = "https://cdn.invalid/";
    m["files"] = files;
    m["deltas"] = {{{"fromBuild", 1}, {"url", "https://cdn.invalid/p"}, {"size", pack.size()},
                    {"sha256", sha256_hex(pack)}, {"entries", delta_entries}}};
    m["applier"] = {{"path", "bin/part0.dll"}, {"sha256", files[0]["sha256"]}};
    write_bytes(out.root / "files.json", m.dump());
    fs::create_directories(out.root / "cli-out" / "bin");
    return out;
  }();
  return r;
}

void BM_StageFromPack(benchmark::State& state) {
  const Release& r = release();
  Child last;
  double total = 0;
  for (auto _ : state) {
    last = run_child({"/proc/self/exe", "--stage-child", r.root.string()});
    if (last.status != 0) state.SkipWithError("staging failed");
    state.SetIterationTime(last.seconds);
    total += last.seconds;
  }
  g_stage_seconds = total / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = static_cast<double>(last.max_rss_kib) / 1024.0;
  state.counters["largest_file_plus_pack_MB"] = static_cast<double>(r.largest_file + r.pack_bytes) / (1 << 20);
  state.counters["release_MB"] = static_cast<double>(r.release_bytes) / (1 << 20);
  state.SetBytesProcessed(static_cast<std::int64_t>(r.release_bytes) * state.iterations());
}

void BM_ZstdPatchFromCli(benchmark::State& state) {
  const Release& r = release();
  long peak = 0;
  double total = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (std::size_t i = 0; i < kFiles; ++i) {
      const std::string name = "bin/part" + std::to_string(i) + ".dll";
      const Child c = run_child({"zstd", "-d", "-q", "-f", "--patch-from=" + (r.root / "app" / name).string(),
                                 (r.root / "cli" / (name + ".zst")).string(), "-o", (r.root / "cli-out" / name).string()});
      if (c.status != 0) state.SkipWithError("zstd failed (is the zstd program installed?)");
      seconds += c.seconds;
      peak = std::max(peak, c.max_rss_kib);
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  g_cli_seconds = total / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  state.SetBytesProcessed(static_cast<std::int64_t>(r.release_bytes) * state.iterations());
}

int stage_child(const fs::path& root) {
  auto bytes = read_file(root / "files.json");
  if (!bytes) return 2;
  auto manifest = parse_manifest(*bytes);
  if (!manifest) return 3;
  auto staged = stage_next_folder(*manifest, root / "app", root / "downloads", root / "app.next", 1, {});
  if (!staged || !staged->needBlobs.empty() || staged->ready.patched != kFiles) return 4;
  return 0;
}

}  // namespace

BENCHMARK(BM_StageFromPack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZstdPatchFromCli)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--stage-child") == 0) return stage_child(argv[2]);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  if (g_stage_seconds > 0 && g_cli_seconds > 0)
    std::printf("staging / zstd --patch-from time: %.2f (goal: at most 1.30)\n", g_stage_seconds / g_cli_seconds);
  std::error_code ec;
  fs::remove_all(release().root, ec);
  return 0;
}
