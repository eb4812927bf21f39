// Reads beside a long one: the delay of a small read (one product by id) and
// of a one-row save (one product), each on the workspace where a long list
// query runs back to back and on another workspace, through the core's
// bridge functions on file workspaces. The long query is a sales-order list
// with search, totals and facets over enough orders to take about two
// seconds. Two routes for the long query: as the bridge runs it (on a reader
// connection), and as it ran before reads had readers (a job in the
// workspace queue, on the writer). Goal: p99 within 10 ms on the reader
// route.
//
// Then the commit of a one-row transaction on a workspace file in the
// rollback journal and in the write-ahead log (both synchronous=FULL, the
// store's setting), and in the log with synchronous=NORMAL for comparison.
//
// The summary at the end gives median, p99 and worst of each delay, and the
// commit costs side by side.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/summary_reporter.h"
#include "bridge/generated/api.h"
#include "core/bridge/registry.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/list_query/instance_registry.h"
#include "core/store/store.h"
#include "core/store/uuid.h"

namespace {

namespace api = tovra::bridge::api;
namespace bridge = tovra::bridge;
namespace store = tovra::store;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

const std::string kCompany = "bench-company";
constexpr auto kLongQueryGoal = std::chrono::milliseconds(2000);
constexpr int kMaxOrders = 4'000'000;

// A folder under the temporary folder, removed at the end.
struct BenchDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tovra-read-beside-bench-" + store::uuid_v4());
  BenchDir() { std::filesystem::create_directories(path); }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::string product_row(const std::string& id) {
  return json{{"id", id},
              {"company_id", kCompany},
              {"created_at", "2026-01-01T00:00:00.000Z"},
              {"updated_at", "2026-01-01T00:00:00.000Z"},
              {"version", 1},
              {"sku", "SKU-" + id},
              {"name", "Product " + id}}
      .dump();
}

// Appends `count` sales orders to the workspace in one transaction, on the
// workspace thread.
bool add_orders(int64_t handle, int first, int count) {
  return bridge::run_on_workspace_thread([=](bridge::WorkspaceRegistry& registry) -> bool {
    store::Connection& db = registry.find(handle)->store->connection();
    auto tx = store::Transaction::begin(db);
    auto insert = db.prepare(
        R"(INSERT INTO "sales_orders" ("id", "company_id", "created_at", "updated_at", "number", "date",
           "customer_id", "customer", "status", "sales_rep", "total", "paid") VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6,
           ?7, ?8, ?9, ?10, ?11))");
    if (!tx || !insert) return false;
    static constexpr const char* kStatuses[] = {"open", "fulfilled", "draft", "cancelled"};
    for (int i = first; i < first + count; ++i) {
      const int day = i / 300;
      const std::string date = fmt::format("{:04}-{:02}-{:02}", 2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28);
      insert->reset();
      insert->bind_all(fmt::format("so-{:08}", i), kCompany, date + "T10:00:00Z", fmt::format("SO-{}", i), date,
                       fmt::format("cu-{}", i % 997), fmt::format("Customer {}", i % 997),
                       std::string(kStatuses[i % 4]), fmt::format("Rep {}", i % 7), 10.0 + i % 500, 5.0 + i % 300);
      if (!insert->run()) return false;
    }
    return bool(tx->commit());
  });
}

// The long read: every order whose text holds "customer 1", with totals and
// facets.
const std::string kLongRequest = json{{"list", "sales_orders"},
                                      {"sort", {{"field", "at"}, {"direction", "desc"}}},
                                      {"search", "customer 1"},
                                      {"want",
                                       {{"rows", true},
                                        {"total", true},
                                        {"totals", true},
                                        {"facets", json::array({"status"})}}}}
                                     .dump();

// The long query by either route; false when it failed.
bool long_query(int64_t handle, bool on_writer) {
  if (!on_writer) return bool(api::query_list(handle, kLongRequest));
  auto request = store::list_query::accept_list_request(static_cast<uint64_t>(handle), kLongRequest);
  if (!request) return false;
  return bridge::run_on_workspace_thread([&](bridge::WorkspaceRegistry& registry) {
    return bool(store::list_query::answer_list_request(*registry.find(handle)->store,
                                                       static_cast<uint64_t>(handle), *request));
  });
}

// Two file workspaces: the busy one holds the orders of the long query.
struct Setup {
  BenchDir dir;
  int64_t busy = 0;
  int64_t other = 0;
  int orders = 0;
  double long_query_ms = 0;
  std::string error;

  Setup() {
    auto a = api::open_workspace_store((dir.path / "busy.sqlite").string(), kCompany);
    auto b = api::open_workspace_store((dir.path / "other.sqlite").string(), kCompany);
    if (!a || !b) {
      error = "could not open the workspaces";
      return;
    }
    busy = *a;
    other = *b;
    for (int64_t handle : {busy, other}) {
      if (!api::save_row(handle, "products", product_row("p-read"), bridge::WriteKind::business)) {
        error = "could not save the product that the small read reads";
        return;
      }
    }
    // Doubles the orders until the long query takes about two seconds.
    int step = 100'000;
    while (orders < kMaxOrders) {
      if (!add_orders(busy, orders, step)) {
        error = "could not add orders";
        return;
      }
      orders += step;
      Clock::time_point start = Clock::now();
      if (!long_query(busy, false)) {
        error = "the long query failed";
        return;
      }
      long_query_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (long_query_ms >= kLongQueryGoal.count() * 0.9) break;
      step = std::max(step, static_cast<int>(orders * (kLongQueryGoal.count() / std::max(long_query_ms, 1.0) - 1)));
    }
  }
  ~Setup() {
    (void)api::close_workspace_store(busy);
    (void)api::close_workspace_store(other);
  }
};

// Made on first use; closed before main returns, while the workspace thread
// still runs.
std::optional<Setup> made_setup;

Setup& setup() {
  if (!made_setup) made_setup.emplace();
  return *made_setup;
}

// Runs the long query back to back on the busy workspace while alive.
class LongQueries {
 public:
  LongQueries(int64_t handle, bool on_writer)
      : thread_([this, handle, on_writer] {
          while (!stop_.load()) {
            (void)long_query(handle, on_writer);
            ++runs_;
          }
        }) {
    // The measurements start once the first long query is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~LongQueries() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> runs_{0};
  std::thread thread_;
};

std::map<std::string, std::vector<double>> samples;

enum class Op { Read, Save };
enum class Where { Busy, Other };
enum class Route { Reader, Writer, Idle };

// One small operation, timed; false when it failed.
bool timed_op(benchmark::State& state, const std::string& name, Op op, int64_t handle, int n) {
  Clock::time_point start = Clock::now();
  bool ok = op == Op::Read ? bool(api::read_by_id(handle, "products", "p-read"))
                           : bool(api::save_row(handle, "products", product_row(fmt::format("p-save-{}", n)),
                                                bridge::WriteKind::business));
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetIterationTime(seconds);
  samples[name].push_back(seconds);
  return ok;
}

void BM_BesideALongQuery(benchmark::State& state) {
  Setup& s = setup();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const auto op = static_cast<Op>(state.range(0));
  const auto where = static_cast<Where>(state.range(1));
  const auto route = static_cast<Route>(state.range(2));
  const std::string name =
      fmt::format("{} on the {} workspace, {}", op == Op::Read ? "small read" : "one-row save",
                  where == Where::Busy ? "same" : "other",
                  route == Route::Reader ? "long query on a reader"
                                         : route == Route::Writer ? "long query on the writer (before)" : "idle");
  state.SetLabel(name);
  std::optional<LongQueries> long_queries;
  if (route != Route::Idle) long_queries.emplace(s.busy, route == Route::Writer);
  static int saves = 0;
  for (auto _ : state) {
    if (!timed_op(state, name, op, where == Where::Busy ? s.busy : s.other, ++saves)) {
      state.SkipWithError("the small operation failed");
      break;
    }
    // Spread the operations over the long query's run.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
    state.ResumeTiming();
  }
}

void beside_arguments(benchmark::internal::Benchmark* b) {
  for (int route : {2, 0}) {
    for (int op : {0, 1}) {
      for (int where : {0, 1}) b->Args({op, where, route});
    }
  }
}
BENCHMARK(BM_BesideALongQuery)
    ->Apply(beside_arguments)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// As it ran before: every operation on the busy workspace, and on the other
// one, waits in the queue behind the long query. Few iterations: each waits
// for up to the whole query.
void before_arguments(benchmark::internal::Benchmark* b) {
  for (int op : {0, 1}) {
    for (int where : {0, 1}) b->Args({op, where, 1});
  }
}
BENCHMARK(BM_BesideALongQuery)
    ->Name("BM_BesideALongQueryBefore")
    ->Apply(before_arguments)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Commit cost of a one-row transaction by journal mode

void BM_CommitOneRow(benchmark::State& state) {
  static const char* kModes[][2] = {{"DELETE", "FULL"}, {"WAL", "FULL"}, {"WAL", "NORMAL"}};
  const auto& mode = kModes[state.range(0)];
  state.SetLabel(fmt::format("journal_mode={} synchronous={}", mode[0], mode[1]));
  BenchDir dir;
  auto connection = store::store_open((dir.path / "commit.sqlite").string());
  if (!connection) {
    state.SkipWithError(connection.error().text().c_str());
    return;
  }
  store::Store s = store::store_new(std::move(*connection), kCompany);
  auto& db = s.connection();
  if (!db.query_texts(fmt::format("PRAGMA journal_mode = {}", mode[0])) ||
      !db.exec(fmt::format("PRAGMA synchronous = {}", mode[1]))) {
    state.SkipWithError("could not set the journal mode");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) {
    auto guard = store::SavepointGuard::begin(s);
    bool ok = guard && db.execute("INSERT INTO customers(id, company_id, created_at, updated_at, name) "
                                  "VALUES (?1, ?2, '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z', ?1)",
                                  {fmt::format("c-{}", ++n), kCompany}) &&
              guard->commit();
    if (!ok) {
      state.SkipWithError("the commit failed");
      break;
    }
  }
}
BENCHMARK(BM_CommitOneRow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

class Reporter : public tovra::bench::SummaryReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.run_name.function_name == "BM_CommitOneRow") {
        commits.emplace_back(run.report_label, run.GetAdjustedRealTime());
      }
    }
    SummaryReporter::ReportRuns(reports);
  }
  std::vector<std::pair<std::string, double>> commits;
};

void print_summary(const Reporter& reporter) {
  if (made_setup && made_setup->error.empty()) {
    std::printf("long list query: %.0f ms over %d sales orders\n", made_setup->long_query_ms, made_setup->orders);
  }
  for (auto& [name, values] : samples) {
    if (values.empty()) continue;
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))] * 1e3; };
    std::printf("%s: median %.2f ms, p99 %.2f ms, worst %.2f ms (%zu samples)\n", name.c_str(), at(0.5), at(0.99),
                values.back() * 1e3, values.size());
  }
  std::string line = "commit of a one-row transaction:";
  for (const auto& [label, us] : reporter.commits) line += fmt::format(" {} {:.0f} us;", label, us);
  if (!reporter.commits.empty()) std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_summary(reporter);
  made_setup.reset();
  benchmark::Shutdown();
  return 0;
}
