// bench_ratio.h -- the report the renderer's benchmarks share: Google Benchmark's usual table,
// then every time in milliseconds and as a multiple of a baseline run of the same program (the copy of an image),
// taking the fastest of the repetitions with --benchmark_repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The smallest of the repetitions: on a shared machine the least disturbed run.
inline double bench_MinOf(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

class BENCH_RATIO_REPORTER : public benchmark::ConsoleReporter {
 public:
  BENCH_RATIO_REPORTER(const char* title, const char* baseline)
      : title_(title), baseline_(baseline) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      if ((r.run_type == Run::RT_Iteration && r.repetitions <= 1) ||
          (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")) {
        std::string name = r.run_name.str();
        if (times_.find(name) == times_.end()) order_.push_back(name);
        times_[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto copy = times_.find(baseline_);
    if (copy == times_.end()) return;
    std::printf("\n%-30s %10s %8s\n", title_.c_str(), "ms", "x copy");
    for (const std::string& n : order_)
      std::printf("%-30s %10.3f %8.2f\n", n.c_str(), times_[n] * 1e3, times_[n] / copy->second);
  }

 private:
  std::string title_, baseline_;
  std::map<std::string, double> times_;
  std::vector<std::string> order_;
};
