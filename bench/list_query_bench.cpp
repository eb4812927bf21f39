// List query figures on a generated workspace of sales orders with their
// payments (one payment per order, a refund on every twentieth): the first
// page, a page 5,000 rows deep by keyset, a search, and a grouped count of the
// sales_orders list, at 200,000 orders; the first page also at 2,000 orders.
// After the run it prints two ratios that must stay low: the deep keyset page
// over the first page (goal <= 1.5), and the first page at 200,000 orders
// over the same at 2,000 (goal <= 3).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/store/list_query/execute.h"
#include "core/store/store.h"
#include "core/store/uuid.h"

namespace {

using namespace tovra::store;
using nlohmann::json;

constexpr std::string_view kCompany = "company-1";

// One generated workspace per size, made on first use and kept for the run.
struct Workspace {
  std::filesystem::path dir;
  std::optional<Store> store;
  ~Workspace() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

StoreResult<void> generate(Store& store, int orders) {
  auto& db = store.connection();
  auto tx = TOVRA_TRY(Transaction::begin(db));
  auto order = TOVRA_TRY(db.prepare(
      R"(INSERT INTO "sales_orders" ("id", "company_id", "created_at", "updated_at", "number", "date", "customer_id",
         "customer", "status", "sales_rep", "sales_rep_id", "total", "paid") VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7,
         ?8, ?9, ?10, ?11, ?12))"));
  auto payment = TOVRA_TRY(db.prepare(
      R"(INSERT INTO "customer_payments" ("id", "company_id", "created_at", "updated_at", "number", "date",
         "customer_id", "customer", "sales_order_id", "amount", "method", "reference") VALUES (?1, ?2, ?3, ?3, ?4,
         ?5, ?6, ?7, ?8, ?9, 'cash', ''))"));
  static constexpr const char* kStatuses[] = {"open", "fulfilled", "draft", "cancelled", "open"};
  static constexpr const char* kReps[] = {"Ann", "Bob", "Cyd", "Dee", ""};
  for (int i = 0; i < orders; ++i) {
    const int day = i / 300;  // about 300 orders a day
    const std::string date = fmt::format("{:04}-{:02}-{:02}", 2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28);
    const std::string created = fmt::format("{}T{:02}:{:02}:{:02}Z", date, (i / 60) % 24, i % 60, (i * 7) % 60);
    const std::string id = fmt::format("so-{:07}", i);
    const std::string customer_id = fmt::format("cu-{}", i % 997);
    const std::string customer = fmt::format("Customer {}", i % 997);
    const double total = 10 + (i % 500);
    const double paid = (i % 3 == 0) ? total : (i % 3 == 1 ? total / 2 : 0);
    order.reset();
    order.bind_all(id, std::string(kCompany), created, fmt::format("SO-{}", i), date, customer_id, customer,
                   std::string(kStatuses[i % 5]), std::string(kReps[i % 5]), fmt::format("rep-{}", i % 5), total,
                   paid);
    TOVRA_TRY(order.run());
    if (paid > 0) {
      payment.reset();
      payment.bind_all(fmt::format("pay-{:07}", i), std::string(kCompany), created, fmt::format("PAY-{}", i), date,
                       customer_id, customer, id, paid);
      TOVRA_TRY(payment.run());
    }
    if (i % 20 == 0 && paid > 0) {
      payment.reset();
      payment.bind_all(fmt::format("ref-{:07}", i), std::string(kCompany), created, fmt::format("REF-{}", i), date,
                       customer_id, customer, id, -paid / 4);
      TOVRA_TRY(payment.run());
    }
  }
  TOVRA_TRY(tx.commit());
  TOVRA_TRY(db.exec("ANALYZE"));
  return {};
}

Workspace* workspace(int orders) {
  static std::map<int, std::unique_ptr<Workspace>> made;
  auto& slot = made[orders];
  if (slot) return slot.get();
  auto w = std::make_unique<Workspace>();
  w->dir = std::filesystem::temp_directory_path() / ("tovra-list-bench-" + uuid_v4());
  std::filesystem::create_directories(w->dir);
  auto connection = store_open((w->dir / "w.sqlite").string());
  if (!connection) return nullptr;
  w->store.emplace(store_new(std::move(*connection), std::string(kCompany)));
  if (!generate(*w->store, orders)) return nullptr;
  slot = std::move(w);
  return slot.get();
}

const json kSort = {{"field", "at"}, {"direction", "desc"}};

void run(benchmark::State& state, Workspace* w, const json& request) {
  if (w == nullptr) {
    state.SkipWithError("could not generate the workspace");
    return;
  }
  for (auto _ : state) {
    auto result = list_query::run_list_query(*w->store, request);
    if (!result) {
      state.SkipWithError(result.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

void BM_FirstPage(benchmark::State& state) {
  run(state, workspace(static_cast<int>(state.range(0))),
      {{"list", "sales_orders"}, {"sort", kSort}, {"want", {{"rows", true}}}});
}
BENCHMARK(BM_FirstPage)->Arg(2'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);

void BM_DeepKeysetPage(benchmark::State& state) {
  Workspace* w = workspace(200'000);
  json cursor;
  if (w != nullptr) {
    // The cursor of the 5,000th row, as a screen that paged down would hold.
    auto at = list_query::run_list_query(
        *w->store, {{"list", "sales_orders"}, {"sort", kSort}, {"page", {{"size", 1}, {"offset", 4'999}}}});
    if (at) cursor = (*at)["last_cursor"];
  }
  run(state, w,
      {{"list", "sales_orders"}, {"sort", kSort}, {"page", {{"after", cursor}}}, {"want", {{"rows", true}}}});
}
BENCHMARK(BM_DeepKeysetPage)->Unit(benchmark::kMicrosecond);

void BM_Search(benchmark::State& state) {
  run(state, workspace(200'000),
      {{"list", "sales_orders"}, {"sort", kSort}, {"search", "customer 42"}, {"want", {{"rows", true}, {"total", true}}}});
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_GroupedCount(benchmark::State& state) {
  run(state, workspace(200'000),
      {{"list", "sales_orders"},
       {"sort", kSort},
       {"group_by", "day"},
       {"want", {{"rows", true}, {"total", true}, {"groups", true}}}});
}
BENCHMARK(BM_GroupedCount)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (!r.error_occurred && r.iterations > 0) seconds[r.benchmark_name()] = r.real_accumulated_time / r.iterations;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto figure = [&](const std::string& prefix) -> double {
    for (const auto& [name, s] : reporter.seconds) {
      if (name.starts_with(prefix)) return s;
    }
    return 0;
  };
  const double first_small = figure("BM_FirstPage/2000");
  const double first = figure("BM_FirstPage/200000");
  const double deep = figure("BM_DeepKeysetPage");
  if (first > 0 && deep > 0) fmt::print("deep keyset page / first page: {:.2f} (goal <= 1.5)\n", deep / first);
  if (first > 0 && first_small > 0) {
    fmt::print("first page at 200,000 / at 2,000 orders: {:.2f} (goal <= 3)\n", first / first_small);
  }
  benchmark::Shutdown();
  return 0;
}
