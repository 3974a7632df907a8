// Drawing calls through the driver module's callback table into a file,
// against the JWW writer alone writing the same drawing. The callback runs
// cover the whole way a host's drawing takes: table entries, conversion into
// the document, and the writing at end-document.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "framework/File.h"
#include "jww/Reader.h"
#include "jww/Writer.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/PlotSession.h"

namespace {

using namespace tarvo;
using namespace tarvo::hostkit;

constexpr int kSegments = 1'000'000;
constexpr int kSegmentsPerPolyline = 100;
constexpr int kTexts = 100'000;

using Environment = bench::BenchHost;

Environment& Env() {
  static Environment* environment = [] {
    auto* made = new Environment;
    bench::OpenBenchHost("bench_plot", *made);
    return made;
  }();
  return *environment;
}

std::string OutputPath(const char* name) { return (Env().folder / name).string(); }

// One document through the table; the drawing calls come from `draw`.
template <class Draw>
void PlotDocument(const std::string& path, Draw draw) {
  PlotSession plot(*Env().driver.session, path);
  plot.StartDocument("bench", "");
  plot.SelectPen(PenDescription::Make(Rgb(0, 0, 255), 250));
  draw(plot);
  plot.EndDocument();
}

void Polylines(PlotSession& plot, int pointsPerCall) {
  std::vector<DevicePoint> points(static_cast<size_t>(pointsPerCall));
  int segments = 0;
  for (int call = 0; segments < kSegments; ++call) {
    for (int i = 0; i < pointsPerCall; ++i)
      points[static_cast<size_t>(i)] = {(call * 37 + i * 101) % 21000, (call * 53 + i * 7) % 29700};
    plot.Polyline(points.data(), pointsPerCall);
    segments += pointsPerCall - 1;
  }
}

void Texts(PlotSession& plot) {
  FontDescription font = FontDescription::Make(350, 0, 0, 0, "Arial");
  const std::u16string text = u"Room 101";
  for (int i = 0; i < kTexts; ++i) plot.Text(font, (i * 37) % 21000, (i * 53) % 29700, text);
}

void BM_CallbackPolylines(benchmark::State& state) {
  const int pointsPerCall = static_cast<int>(state.range(0));
  for (auto _ : state)
    PlotDocument(OutputPath("lines.jww"),
                 [&](PlotSession& plot) { Polylines(plot, pointsPerCall); });
  state.SetItemsProcessed(state.iterations() * kSegments);
}

void BM_CallbackTexts(benchmark::State& state) {
  for (auto _ : state) PlotDocument(OutputPath("texts.jww"), Texts);
  state.SetItemsProcessed(state.iterations() * kTexts);
}

// The writer alone, on the drawing the callbacks made (decoded from their
// file), so that both write the same entities.
void WriterAlone(benchmark::State& state, const char* made, int items) {
  jww::JwwReadResult decoded;
  std::string error;
  if (!jww::ReadJwwFile(OutputPath(made), decoded, error)) {
    state.SkipWithError(("cannot decode " + OutputPath(made) + ": " + error).c_str());
    return;
  }
  std::string path = OutputPath("writer.jww");
  for (auto _ : state) {
    framework::File file;
    file.Open(path);
    jww::WriteDocument(file, decoded.document);
    if (!file.Close()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_WriterLines(benchmark::State& state) { WriterAlone(state, "lines.jww", kSegments); }
void BM_WriterTexts(benchmark::State& state) { WriterAlone(state, "texts.jww", kTexts); }

// The callback runs come first: the writer runs decode what they wrote.
BENCHMARK(BM_CallbackPolylines)->Arg(kSegmentsPerPolyline + 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallbackPolylines)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallbackTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterTexts)->Unit(benchmark::kMillisecond);

// Keeps each run's time per item to print the ratios after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Single runs, or the mean of repetitions (--benchmark_repetitions).
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.run_name.str()] = run.real_accumulated_time / run.iterations;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
        seconds[run.run_name.str()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& reporter, const char* what, const std::string& callbacks,
                const std::string& writer, double items) {
  auto c = reporter.seconds.find(callbacks), w = reporter.seconds.find(writer);
  if (c == reporter.seconds.end() || w == reporter.seconds.end()) return;
  std::printf("%-34s %12.0f/s through the table, %12.0f/s writer alone: %.2fx the writing\n", what,
              items / c->second, items / w->second, c->second / w->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Env();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n(target: at most 2.00x, the callbacks costing at most as much again)\n");
  PrintRatio(reporter, "segments, 100 per polyline", "BM_CallbackPolylines/101", "BM_WriterLines",
             kSegments);
  PrintRatio(reporter, "segments, one per polyline", "BM_CallbackPolylines/2", "BM_WriterLines",
             kSegments);
  PrintRatio(reporter, "texts", "BM_CallbackTexts", "BM_WriterTexts", kTexts);
  std::error_code ignored;
  std::filesystem::remove_all(Env().folder, ignored);
  benchmark::Shutdown();
  return 0;
}
