// Row figures: saving 10,000 product rows one call at a time, and reading
// them all back as one JSON text, through the library's exported
// asynchronous entry (arguments encoded, frame posted to the reply function)
// beside the same store calls made directly on a Store. Both sides use a
// memory workspace, so the figures show the bridge's share rather than the
// disk's. The summary at the end gives each bridge time over its direct one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bridge_calls.h"
#include "bench/summary_reporter.h"
#include "bridge/codec/codec.h"
#include "bridge/generated/api.h"
#include "core/store/rows.h"
#include "core/store/store.h"
#include "include/tovra_bridge.h"

namespace {

namespace api = tovra::bridge::api;
namespace codec = tovra::bridge::codec;
using tovra::bench::MemoryWorkspace;
using tovra::bench::register_post_once;
namespace store = tovra::store;
using nlohmann::json;

constexpr int32_t kSaveRow = 484;  // async: handle, table, row_json, write_kind -> unit
constexpr int32_t kReadAll = 446;  // async: handle, table -> text
constexpr int64_t kReplyPort = 11;
constexpr int kRows = 10'000;
const std::string kCompany = "bench-company";

std::vector<std::string> product_rows() {
  std::vector<std::string> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(json{
        {"id", "p-" + std::to_string(i)},
        {"company_id", kCompany},
        {"created_at", "2026-01-01T00:00:00.000Z"},
        {"updated_at", "2026-01-01T00:00:00.000Z"},
        {"version", 1},
        {"sku", "SKU-" + std::to_string(i)},
        {"name", "Product number " + std::to_string(i)},
        {"unit_price", 1000 + i},
        {"unit_cost",
         600.5}}.dump());
  }
  return rows;
}

const std::vector<std::string>& rows() {
  static const std::vector<std::string> texts = product_rows();
  return texts;
}

bool save_through_bridge(int64_t handle, const std::string& row) {
  codec::Writer w;
  codec::write(w, handle);
  codec::write(w, std::string("products"));
  codec::write(w, row);
  codec::write(w, int32_t{0});  // WriteKind business
  return tovra::bench::call_through_bridge(kSaveRow, w, kReplyPort);
}

bool read_all_through_bridge(int64_t handle) {
  codec::Writer w;
  codec::write(w, handle);
  codec::write(w, std::string("products"));
  return tovra::bench::call_through_bridge(kReadAll, w, kReplyPort);
}

std::optional<store::RowWrite> bind_products(store::Store& s) {
  auto bound = store::bind_schema_table(s, "products");
  if (!bound) return std::nullopt;
  return store::RowWrite{*bound, {}, {}, true};
}

void BM_Bridge_SaveRow10k(benchmark::State& state) {
  register_post_once();
  for (auto _ : state) {
    state.PauseTiming();
    auto workspace = std::make_unique<MemoryWorkspace>(kCompany);
    state.ResumeTiming();
    if (!workspace->handle()) return state.SkipWithError("could not open a memory workspace");
    for (const std::string& row : rows()) {
      if (!save_through_bridge(*workspace->handle(), row)) return state.SkipWithError("save_row failed");
    }
    state.PauseTiming();
    workspace.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Bridge_SaveRow10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Direct_SaveRow10k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto opened = store::store_open_in_memory(kCompany);
    if (!opened) return state.SkipWithError("could not open a memory store");
    auto write = bind_products(*opened);
    state.ResumeTiming();
    for (const std::string& text : rows()) {
      json row = json::parse(text);
      if (!store::store_save_row_checked(*write, row)) return state.SkipWithError("store_save_row failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Direct_SaveRow10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Bridge_ReadAll10k(benchmark::State& state) {
  register_post_once();
  MemoryWorkspace workspace(kCompany);
  if (!workspace.handle()) return state.SkipWithError("could not open a memory workspace");
  for (const std::string& row : rows()) {
    if (!save_through_bridge(*workspace.handle(), row)) return state.SkipWithError("save_row failed");
  }
  for (auto _ : state) {
    if (!read_all_through_bridge(*workspace.handle())) return state.SkipWithError("read_all failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Bridge_ReadAll10k)->Unit(benchmark::kMillisecond);

void BM_Direct_ReadAll10k(benchmark::State& state) {
  auto opened = store::store_open_in_memory(kCompany);
  if (!opened) return state.SkipWithError("could not open a memory store");
  auto write = bind_products(*opened);
  for (const std::string& text : rows()) {
    if (!store::store_save_row_checked(*write, json::parse(text))) return state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    auto live = store::store_list_live_rows(write->bound);
    if (!live || live->size() != kRows) return state.SkipWithError("store_list_live_rows failed");
    std::string text = store::rows_json_text(*live);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Direct_ReadAll10k)->Unit(benchmark::kMillisecond);

// The read alone, without the JSON text: how the direct read_all splits.
void BM_Direct_ListLiveRows10k(benchmark::State& state) {
  auto opened = store::store_open_in_memory(kCompany);
  if (!opened) return state.SkipWithError("could not open a memory store");
  auto write = bind_products(*opened);
  for (const std::string& text : rows()) {
    if (!store::store_save_row_checked(*write, json::parse(text))) return state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    auto live = store::store_list_live_rows(write->bound);
    if (!live || live->size() != kRows) return state.SkipWithError("store_list_live_rows failed");
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Direct_ListLiveRows10k)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tovra::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are in milliseconds here (whole batches of rows).
  const auto printRows = [&reporter](const char* what, const std::string& bridge, const std::string& direct) {
    if (auto t = reporter.times(bridge, direct)) {
      std::printf("%s: bridge %.1f ms, direct %.1f ms, ratio %.2fx, bridge %.1f us per row more\n", what, t->first,
                  t->second, t->first / t->second, (t->first - t->second) * 1000.0 / kRows);
    }
  };
  printRows("save_row x 10,000", "BM_Bridge_SaveRow10k", "BM_Direct_SaveRow10k");
  printRows("read_all of 10,000 rows", "BM_Bridge_ReadAll10k", "BM_Direct_ReadAll10k");
  benchmark::Shutdown();
  return 0;
}
