#pragma once
// What a benchmark program keeps of its runs for the table it prints at its
// end, and its own flags, taken out before Google Benchmark reads the rest.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarvo::bench {

struct KeptRun {
  double ms = -1;  // -1: the run did not happen or failed
  std::string label;
};
using KeptRuns = std::map<std::string, KeptRun>;

/// Console output as usual; every run that did not fail is kept by its name.
/// With --benchmark_repetitions the median of the repetitions is kept under
/// that name (a shared machine's outliers then leave the table alone); the
/// other aggregates are not kept.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  explicit KeepingReporter(KeptRuns& kept) : kept_(kept) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median")
          kept_[run.run_name.str()] = {run.GetAdjustedRealTime(), run.report_label};
        continue;
      }
      kept_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.report_label};
    }
  }

 private:
  KeptRuns& kept_;
};

/// The arguments without `flag`; `found` says whether it was among them.
inline std::vector<char*> WithoutFlag(int argc, char** argv, const char* flag, bool& found) {
  std::vector<char*> rest;
  found = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) {
      found = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  return rest;
}

}  // namespace tarvo::bench
