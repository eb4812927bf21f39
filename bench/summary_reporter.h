#pragma once
// The console report of a benchmark program that also keeps each
// benchmark's time per iteration, so that main can print a summary line
// comparing two of them (say, through the bridge against a direct call).

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tovra::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so that piped figures stay plain text.
  SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // The times of two benchmarks (by function name), when both ran and the
  // second took any time at all.
  std::optional<std::pair<double, double>> times(const std::string& measured, const std::string& baseline) const {
    auto m = times_.find(measured);
    auto b = times_.find(baseline);
    if (m == times_.end() || b == times_.end() || b->second <= 0) return std::nullopt;
    return std::make_pair(m->second, b->second);
  }

  // "<what>: <label> N ns, direct N ns, ratio Nx, <label> overhead N ns".
  void printRatio(const char* what, const char* label, const std::string& measured,
                  const std::string& direct) const {
    if (auto t = times(measured, direct)) {
      std::printf("%s: %s %.0f ns, direct %.0f ns, ratio %.1fx, %s overhead %.0f ns\n", what, label, t->first,
                  t->second, t->first / t->second, label, t->first - t->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace tovra::bench
