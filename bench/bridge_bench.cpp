// Bridge figures: the round trip of a synchronous call (arguments in, frame
// back, frame freed) and of an asynchronous call (arguments in, frame at the
// registered post function), each beside a direct C++ call of the same core
// function. The summary at the end gives each bridge time over its direct one.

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
#include "include/tovra_bridge.h"

namespace {

namespace api = tovra::bridge::api;
namespace codec = tovra::bridge::codec;
using tovra::bench::MemoryWorkspace;
using tovra::bench::register_post_once;

constexpr int32_t kLabelSymbologies = 182;    // sync: -> list<text>
constexpr int32_t kWorkspaceCompanyId = 513;  // async: handle i64 -> text
constexpr int64_t kReplyPort = 7;
const std::string kCompany = "bench-company";

// The success frame of a text result: kind 0, int32 byte count, the bytes.
std::vector<uint8_t> text_success_frame(const std::string& text) {
  codec::Writer w;
  w.put_byte(0);
  codec::write(w, text);
  return {w.data(), w.data() + w.size()};
}

void BM_SyncBridge_LabelSymbologies(benchmark::State& state) {
  TovraSyncResult first = dispatch_sync_call(kLabelSymbologies, nullptr, 0, 0);
  const bool success = first.len > 0 && first.ptr[0] == 0;
  tovra_sync_result_free(first.ptr, first.len);
  if (!success) {
    state.SkipWithError("the synchronous call did not answer a success frame");
    return;
  }
  for (auto _ : state) {
    TovraSyncResult result = dispatch_sync_call(kLabelSymbologies, nullptr, 0, 0);
    benchmark::DoNotOptimize(result.ptr);
    tovra_sync_result_free(result.ptr, result.len);
  }
}
BENCHMARK(BM_SyncBridge_LabelSymbologies);

void BM_SyncDirect_LabelSymbologies(benchmark::State& state) {
  for (auto _ : state) {
    auto symbologies = api::domain_label_symbologies();
    benchmark::DoNotOptimize(symbologies);
  }
}
BENCHMARK(BM_SyncDirect_LabelSymbologies);

// One asynchronous call of workspace_company_id, waiting for its frame.
void company_id_through_bridge(int64_t handle) {
  codec::Writer w;
  codec::write(w, handle);
  tovra::bench::call_through_bridge(kWorkspaceCompanyId, w, kReplyPort);
}

void BM_AsyncBridge_WorkspaceCompanyId(benchmark::State& state) {
  register_post_once();
  MemoryWorkspace workspace(kCompany);
  if (!workspace.handle()) {
    state.SkipWithError("could not open a memory workspace");
    return;
  }
  company_id_through_bridge(*workspace.handle());
  if (tovra::bench::PostedFrame::last != text_success_frame(kCompany)) {
    state.SkipWithError("the asynchronous call did not post the company id");
    return;
  }
  for (auto _ : state) company_id_through_bridge(*workspace.handle());
}
BENCHMARK(BM_AsyncBridge_WorkspaceCompanyId);

void BM_AsyncDirect_WorkspaceCompanyId(benchmark::State& state) {
  MemoryWorkspace workspace(kCompany);
  if (!workspace.handle()) {
    state.SkipWithError("could not open a memory workspace");
    return;
  }
  for (auto _ : state) {
    auto company = api::workspace_company_id(*workspace.handle());
    benchmark::DoNotOptimize(company);
  }
}
BENCHMARK(BM_AsyncDirect_WorkspaceCompanyId);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tovra::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("sync domain_label_symbologies", "bridge", "BM_SyncBridge_LabelSymbologies",
                       "BM_SyncDirect_LabelSymbologies");
  reporter.printRatio("async workspace_company_id", "bridge", "BM_AsyncBridge_WorkspaceCompanyId",
                       "BM_AsyncDirect_WorkspaceCompanyId");
  benchmark::Shutdown();
  return 0;
}
