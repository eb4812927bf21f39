// Store figures: opening an up-to-date workspace, and saving 10,000 rows in
// one savepoint (with the change notification of its commit).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/store/store.h"
#include "core/store/uuid.h"

namespace {

using namespace tovra::store;

std::filesystem::path bench_folder() {
  auto dir = std::filesystem::temp_directory_path() / ("tovra-store-bench-" + uuid_v4());
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_OpenUpToDateWorkspace(benchmark::State& state) {
  const auto dir = bench_folder();
  const auto path = (dir / "w.sqlite").string();
  if (!store_open(path)) {
    state.SkipWithError("could not create the workspace");
    return;
  }
  for (auto _ : state) {
    auto connection = store_open(path);
    if (!connection) {
      state.SkipWithError(connection.error().text().c_str());
      break;
    }
    auto store = store_new(std::move(*connection), "company-1");
    benchmark::DoNotOptimize(store);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenUpToDateWorkspace)->Unit(benchmark::kMillisecond);

void BM_Save10000RowsInOneSavepoint(benchmark::State& state) {
  const auto dir = bench_folder();
  const auto path = (dir / "w.sqlite").string();
  auto connection = store_open(path);
  if (!connection) {
    state.SkipWithError(connection.error().text().c_str());
    return;
  }
  Store store = store_new(std::move(*connection), "company-1");
  auto watcher = store_add_change_watcher(store);
  constexpr int kRows = 10'000;
  int round = 0;
  for (auto _ : state) {
    ++round;
    auto saved = store_in_savepoint(store, [&]() -> StoreResult<void> {
      auto stmt =
          TOVRA_TRY(store.connection().cached("INSERT INTO \"products\" (\"id\", \"company_id\", "
                                              "\"created_at\", \"updated_at\", \"sku\", \"name\", "
                                              "\"unit_price\") VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6)"));
      for (int i = 0; i < kRows; ++i) {
        const std::string id = std::to_string(round) + "-" + std::to_string(i);
        stmt.reset();
        stmt.bind_all(id, store.company_id(), "2024-05-01T08:30:00.000Z", "SKU-" + id, "Product " + id,
                      1.5 * i);
        TOVRA_TRY(stmt.run());
        store_mark_table_changed(store, "products");
      }
      return {};
    });
    if (!saved) {
      state.SkipWithError(saved.error().text().c_str());
      break;
    }
    TableSet published;
    watcher.try_receive(published);
  }
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save10000RowsInOneSavepoint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
