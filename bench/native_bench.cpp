// Workspace object figures against the real core: readAll and decode of
// 50,000 stock movements (and the decode alone), and a watch's re-read after
// one commit (commit, change feed, tick, whole-table read, decode).
//
// The client loads the real libtovra_bridge.so from the build's out/ folder
// and works on a workspace file in a temporary folder.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <qcoro/qcorotask.h>

#include "app/native/bridge/bridge_library.h"
#include "app/native/bridge/tests/await.h"
#include "app/native/native_repository.h"

namespace {

namespace native = tovra::app::native;

constexpr int kMovements = 50000;
const std::string kCompany = "bench-company";

std::shared_ptr<native::NativeWorkspace> gWorkspace;

// Runs the event loop until the task is done; rethrows its failure. The
// wait only ends a hang: far longer than any figure measured here.
template <class T>
T runTask(QCoro::Task<T> task) {
  return native::testing::awaitDone(std::move(task), 600'000);
}

native::StockMovementEntity movement(int i) {
  return native::StockMovementEntity::fromJson(nlohmann::json{
      {"id", fmt::format("sm-{:06}", i)},
      {"company_id", kCompany},
      {"created_at", "2026-01-01T00:00:00.000Z"},
      {"updated_at", "2026-01-01T00:00:00.000Z"},
      {"version", 1},
      {"number", fmt::format("SM-{:06}", i)},
      {"date", "2026-01-01"},
      {"product_id", fmt::format("p-{}", i % 500)},
      {"product", fmt::format("Product {}", i % 500)},
      {"type", "count_adjustment"},
      {"qty", 1.0 + i % 7},
      {"location_id", "loc-1"},
      {"location", "Main store"},
      {"unit_cost", 12.5},
      {"note", "bench"},
      {"reason_code", "other"}});
}

void BM_ReadAllAndDecode50kStockMovements(benchmark::State& state) {
  size_t rows = 0;
  for (auto _ : state) {
    auto all = runTask(gWorkspace->readAll(native::stockMovementEntityCodec));
    rows = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadAllAndDecode50kStockMovements)->Unit(benchmark::kMillisecond);

void BM_Decode50kStockMovementsOnly(benchmark::State& state) {
  const std::string text = runTask(gWorkspace->calls()->readAll(gWorkspace->handle(), "stock_movements"));
  for (auto _ : state) {
    auto all = native::_decodeList(native::stockMovementEntityCodec, text);
    benchmark::DoNotOptimize(all);
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_Decode50kStockMovementsOnly)->Unit(benchmark::kMillisecond);

// One commit of a small table with a watch on it: the time until the watch
// has delivered the re-read value.
void BM_WatchReReadAfterOneCommit(benchmark::State& state) {
  auto categories = gWorkspace->repository(native::productCategoryEntityCodec, native::businessWrites());
  auto watch = categories.watchAll();
  runTask([&]() -> QCoro::Task<bool> { co_return (co_await watch.next()).has_value(); }());
  int version = 1;
  for (auto _ : state) {
    ++version;
    auto row = nlohmann::json{{"id", "cat-bench"},       {"company_id", kCompany},
                              {"created_at", "2026-01-01T00:00:00.000Z"}, {"updated_at", "2026-01-01T00:00:00.000Z"},
                              {"version", version},      {"name", fmt::format("Name {}", version)}};
    runTask(categories.save(native::ProductCategoryEntity::fromJson(row)));
    runTask([&]() -> QCoro::Task<bool> { co_return (co_await watch.next()).has_value(); }());
  }
}
BENCHMARK(BM_WatchReReadAfterOneCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir dir;
  try {
    runTask(native::BridgeLibrary::instance().init(std::string(TOVRA_BENCH_BRIDGE_LIBRARY)));
    std::filesystem::create_directories(dir.path().toStdString() + "/workspaces");
    gWorkspace = runTask(native::NativeWorkspace::open(kCompany, false, dir.path().toStdString() + "/workspaces/bench.sqlite"));
    auto movements = gWorkspace->repository(native::stockMovementEntityCodec, native::businessWrites());
    for (int start = 0; start < kMovements; start += 5000) {
      std::vector<native::StockMovementEntity> batch;
      for (int i = start; i < start + 5000; ++i) batch.push_back(movement(i));
      runTask(movements.saveAll(std::move(batch)));
    }
    std::printf("seeded %d stock movements\n", kMovements);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "set-up failed: %s\n", e.what());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  runTask(gWorkspace->close());
  return 0;
}
