// Path fill by scan lines over polygon families at 1,000, 10,000 and 100,000
// vertices, with the plain form of the fill (every edge in every slab, the
// exchange sort) beside it as the baseline, and a closing table of the growth
// from 10,000 to 100,000 vertices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/PathFill.h"
#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"
#include "tests/conversion/ScanLineReference.h"
#include "tests/triangle/PolygonFamilies.h"

namespace tarvo {
namespace {

namespace families = triangle::families;

std::vector<std::vector<DevicePoint>> DeviceRings(const families::Family& f, int n) {
  std::vector<std::vector<DevicePoint>> rings;
  for (const auto& ring : f.make(n)) {
    std::vector<DevicePoint> pts;
    for (const auto& p : ring)
      pts.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
    rings.push_back(pts);
  }
  return rings;
}

void BM_PathFill(benchmark::State& state, const families::Family* family) {
  const auto rings = DeviceRings(*family, static_cast<int>(state.range(0)));
  std::vector<conversion::FigureView> figures;
  for (const auto& r : rings) figures.push_back({r.data(), static_cast<int32_t>(r.size()), true});
  PlotDriver* driver = new PlotDriver();
  PlotJob job;
  job.document = std::make_unique<jww::JwwDocument>();
  size_t solids = 0;
  for (auto _ : state) {
    // The document keeps its memory between rounds: the fill is measured,
    // not the first touch of fresh pages.
    job.document->entities.solids.clear();
    job.document->entities.drawOrder.clear();
    conversion::ScanLineFill(*driver, job, figures, false);
    solids = job.document->entities.solids.size();
  }
  state.counters["solids"] = static_cast<double>(solids);
  job.document.reset();
  driver->Destroy(1);
}

void BM_PlainFill(benchmark::State& state, const families::Family* family) {
  std::vector<testing::RefFigure> figures;
  for (const auto& r : DeviceRings(*family, static_cast<int>(state.range(0)))) {
    figures.push_back({r, true});
  }
  for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceScanLine(figures, false).size());
}

std::map<std::string, double> timings;

class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) timings[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
};

}  // namespace
}  // namespace tarvo

int main(int argc, char** argv) {
  using namespace tarvo;
  for (const families::Family& f : families::AllFamilies()) {
    // Radial spikes cross almost every slab: their trapezoids grow with the
    // square of the vertices (360 million at 100,000), so they stop at 10,000.
    const std::string name = f.name;
    const bool quadraticOutput = name == "star" || name == "spiky" || name == "random";
    auto* fill = benchmark::RegisterBenchmark(("fill/" + name).c_str(), BM_PathFill, &f)
                     ->Arg(1000)
                     ->Arg(10000)
                     ->Unit(benchmark::kMillisecond);
    if (!quadraticOutput) fill->Arg(100000);
    benchmark::RegisterBenchmark((std::string("plain/") + f.name).c_str(), BM_PlainFill, &f)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-10s %10s %10s %10s %8s %12s %8s\n", "family", "1k ms", "10k ms", "100k ms",
              "growth", "plain 10k ms", "speedup");
  for (const families::Family& f : families::AllFamilies()) {
    auto get = [&](const char* kind, int n) {
      const auto it = timings.find(std::string(kind) + "/" + f.name + "/" + std::to_string(n));
      return it == timings.end() ? -1.0 : it->second;
    };
    const double a = get("fill", 1000), b = get("fill", 10000), c = get("fill", 100000);
    const double pb = get("plain", 10000);
    std::printf("%-10s %10.2f %10.2f %10.2f %7.1fx %12.2f %7.1fx\n", f.name, a, b, c, c / b, pb,
                pb / b);
  }
  std::printf("growth: 100k / 10k time; speedup: plain / fast at 10k\n");
  benchmark::Shutdown();
  return 0;
}
