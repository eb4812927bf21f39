// Workspace figures: the delay from a write becoming durable to its table
// watch event reaching the app's post function. Two paths: the commit of a
// bridge transaction holding one row write, and a row write outside any
// transaction (published when its own savepoint is released). Each iteration
// times only that delay; the summary at the end gives median, 99th
// percentile and worst case.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/post.h"
#include "core/bridge/registry.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/time_text.h"

namespace {

namespace bridge = tovra::bridge;
namespace store = tovra::store;
using Clock = std::chrono::steady_clock;

constexpr int64_t kWatchPort = 41;

// Events that reached the watch port, and when the last one did.
std::atomic<uint64_t> events{0};
std::atomic<int64_t> last_arrival_ns{0};

bool post(int64_t port, const uint8_t* frame, int32_t len) {
  if (port == kWatchPort && len > 0 && frame[0] == 0) {
    last_arrival_ns.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    events.fetch_add(1, std::memory_order_release);
    events.notify_one();
  }
  return true;
}

// A memory workspace with one table watch on kWatchPort; closed (ending the
// watch) at the end.
class WatchedWorkspace {
 public:
  WatchedWorkspace() {
    bridge::register_post_function(&post);
    auto opened = bridge::api::open_memory_workspace_store("bench-company");
    if (!opened) return;
    handle_ = *opened;
    uint64_t before = events.load(std::memory_order_acquire);
    if (!bridge::api::watch_tables(std::make_shared<bridge::StreamSink>(kWatchPort), handle_)) return;
    events.wait(before, std::memory_order_acquire);  // the registration event
    ready_ = true;
  }
  ~WatchedWorkspace() {
    if (handle_ != 0) (void)bridge::api::close_workspace_store(handle_);
  }
  WatchedWorkspace(const WatchedWorkspace&) = delete;
  WatchedWorkspace& operator=(const WatchedWorkspace&) = delete;

  bool ready() const { return ready_; }
  int64_t handle() const { return handle_; }

  // One customer row, written as a row save writes it.
  void write_row() {
    std::string id = "c-" + std::to_string(++rows_);
    int64_t handle = handle_;
    bridge::run_on_workspace_thread([handle, id](bridge::WorkspaceRegistry& registry) {
      store::Store& s = *registry.find(handle)->store;
      auto guard = store::SavepointGuard::begin(s);
      if (!guard) return;
      std::string now = store::now_rfc3339_millis();
      if (!s.connection().execute("INSERT INTO customers(id, company_id, created_at, updated_at, name) "
                                  "VALUES (?1, ?2, ?3, ?3, ?1)",
                                  {id, s.company_id(), now}))
        return;
      store::store_mark_table_changed(s, "customers");
      (void)guard->commit();
    });
  }

 private:
  int64_t handle_ = 0;
  bool ready_ = false;
  int64_t rows_ = 0;
};

// Waits for the event after `before` and answers the delay since `start`.
double seconds_to_event(uint64_t before, Clock::time_point start) {
  events.wait(before, std::memory_order_acquire);
  auto arrived = Clock::time_point(Clock::duration(last_arrival_ns.load(std::memory_order_relaxed)));
  return std::chrono::duration<double>(arrived - start).count();
}

std::map<std::string, std::vector<double>> samples;

void record(benchmark::State& state, const std::string& name, double seconds) {
  state.SetIterationTime(seconds);
  samples[name].push_back(seconds);
}

void BM_CommitToWatchEvent(benchmark::State& state) {
  WatchedWorkspace workspace;
  if (!workspace.ready()) {
    state.SkipWithError("could not open a watched memory workspace");
    return;
  }
  for (auto _ : state) {
    auto id = bridge::api::begin_transaction(workspace.handle());
    if (!id) {
      state.SkipWithError(id.error().text().c_str());
      return;
    }
    workspace.write_row();
    uint64_t before = events.load(std::memory_order_acquire);
    Clock::time_point start = Clock::now();
    if (!bridge::api::commit_transaction(workspace.handle(), *id)) {
      state.SkipWithError("the commit failed");
      return;
    }
    record(state, "commit of a bridge transaction", seconds_to_event(before, start));
  }
}
BENCHMARK(BM_CommitToWatchEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WriteToWatchEvent(benchmark::State& state) {
  WatchedWorkspace workspace;
  if (!workspace.ready()) {
    state.SkipWithError("could not open a watched memory workspace");
    return;
  }
  for (auto _ : state) {
    uint64_t before = events.load(std::memory_order_acquire);
    Clock::time_point start = Clock::now();
    workspace.write_row();
    record(state, "row write outside a transaction", seconds_to_event(before, start));
  }
}
BENCHMARK(BM_WriteToWatchEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void print_summary() {
  for (auto& [name, values] : samples) {
    if (values.empty()) continue;
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))] * 1e6; };
    std::printf("%s to watch event: median %.1f us, p99 %.1f us, worst %.1f us (%zu samples)\n", name.c_str(),
                at(0.5), at(0.99), values.back() * 1e6, values.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  print_summary();
  benchmark::Shutdown();
  return 0;
}
