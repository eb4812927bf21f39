// Bridge client figures: a synchronous call through the app's client (encode,
// dispatch, decode in place, free) and an asynchronous call until its task
// resumes on the event loop, each beside the same core function called
// directly in C++. The summary at the end gives each client time over its
// direct one.
//
// The client loads the real libtovra_bridge.so from the build's out/ folder;
// the direct calls use the core linked into this program.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/native/bridge/bridge_library.h"
#include "bench/summary_reporter.h"
#include "bridge/generated/api.h"
#include "bridge/generated/client_calls.h"

namespace {

namespace api = tovra::bridge::api;
namespace client = tovra::app::native;

const std::string kCompany = "bench-company";

// Runs the event loop until task is done; answers its value, or nothing when
// it failed (the failure is printed).
template <class T>
std::optional<T> runTask(QCoro::Task<T> task) {
  QEventLoop loop;
  bool done = false;
  std::optional<T> value;
  auto run = [&]() -> QCoro::Task<void> {
    try {
      value = co_await task;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bridge call failed: %s\n", e.what());
    }
    done = true;
    loop.quit();
  };
  auto runner = run();
  if (!done) loop.exec();
  return value;
}

bool runVoid(QCoro::Task<void> task) {
  QEventLoop loop;
  bool done = false, ok = false;
  auto run = [&]() -> QCoro::Task<void> {
    try {
      co_await task;
      ok = true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bridge start failed: %s\n", e.what());
    }
    done = true;
    loop.quit();
  };
  auto runner = run();
  if (!done) loop.exec();
  return ok;
}

void BM_SyncClient_LabelSymbologies(benchmark::State& state) {
  for (auto _ : state) {
    auto symbologies = client::domainLabelSymbologies();
    benchmark::DoNotOptimize(symbologies);
  }
}
BENCHMARK(BM_SyncClient_LabelSymbologies);

void BM_SyncDirect_LabelSymbologies(benchmark::State& state) {
  for (auto _ : state) {
    auto symbologies = api::domain_label_symbologies();
    benchmark::DoNotOptimize(symbologies);
  }
}
BENCHMARK(BM_SyncDirect_LabelSymbologies);

void BM_AsyncClient_WorkspaceCompanyId(benchmark::State& state) {
  auto handle = runTask(client::openMemoryWorkspaceStore(kCompany));
  if (!handle) {
    state.SkipWithError("could not open a memory workspace through the client");
    return;
  }
  if (runTask(client::workspaceCompanyId(*handle)) != kCompany) {
    state.SkipWithError("the client did not answer the company id");
    return;
  }
  for (auto _ : state) {
    auto company = runTask(client::workspaceCompanyId(*handle));
    benchmark::DoNotOptimize(company);
  }
  runVoid(client::closeWorkspaceStore(*handle));
}
BENCHMARK(BM_AsyncClient_WorkspaceCompanyId);

void BM_AsyncDirect_WorkspaceCompanyId(benchmark::State& state) {
  auto opened = api::open_memory_workspace_store(kCompany);
  if (!opened) {
    state.SkipWithError("could not open a memory workspace");
    return;
  }
  for (auto _ : state) {
    auto company = api::workspace_company_id(*opened);
    benchmark::DoNotOptimize(company);
  }
  (void)api::close_workspace_store(*opened);
}
BENCHMARK(BM_AsyncDirect_WorkspaceCompanyId);


}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (!runVoid(client::BridgeLibrary::instance().init(std::string(TOVRA_BENCH_BRIDGE_LIBRARY)))) return 1;
  benchmark::Initialize(&argc, argv);
  tovra::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("sync domain_label_symbologies", "client", "BM_SyncClient_LabelSymbologies",
                      "BM_SyncDirect_LabelSymbologies");
  reporter.printRatio("async workspace_company_id until the task resumes", "client", "BM_AsyncClient_WorkspaceCompanyId",
                      "BM_AsyncDirect_WorkspaceCompanyId");
  benchmark::Shutdown();
  return 0;
}
