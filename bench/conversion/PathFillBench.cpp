// The path fill of each polygon family at 1,000, 10,000 and 100,000 vertices beside
// the triangulated route of the same polygon (PolygonRings::Triangulate) in
// the same run, and the plain form of the fill (every edge in every slab,
// every pair tested for a crossing, the exchange sort) at 1,000 vertices.
// The closing table gives solids per vertex and the time of the fill as a
// ratio to the triangulation.
//   bench_conversion [--quick | --large] [benchmark options]
// --quick leaves out the 100,000-vertex polygons; --large adds polygons of
// 1,000,000 vertices, for the growth of both routes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/QuietStdout.h"
#include "conversion/PathFill.h"
#include "driver/Coordinates.h"
#include "driver/DriverSettings.h"
#include "driver/JobDrawing.h"
#include "tests/conversion/ScanLineReference.h"
#include "tests/triangle/PolygonFamilies.h"
#include "triangle/PolygonRings.h"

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

struct Result {
  double ms = -1;
  double solids = -1;
  bool failed = false;
};
std::map<std::string, Result> results;

void BM_PathFill(benchmark::State& state, const families::Family* family) {
  const auto rings = DeviceRings(*family, static_cast<int>(state.range(0)));
  std::vector<conversion::FigureView> figures;
  for (const auto& r : rings) figures.push_back({r.data(), static_cast<int32_t>(r.size()), true});
  // The mapping of a job without a page: the default resolution, page height 0.
  const DeviceMapping map{static_cast<double>(kDefaultResolution), 0.0};
  JobDrawing job;
  job.document = std::make_unique<jww::JwwDocument>();
  size_t solids = 0;
  for (auto _ : state) {
    // The document keeps its memory between rounds: the fill is measured,
    // not the first touch of fresh pages.
    job.document->entities.solids.clear();
    job.document->entities.drawOrder.clear();
    conversion::ScanLineFill(map, job, figures, false);
    solids = job.document->entities.solids.size();
  }
  state.counters["solids"] = static_cast<double>(solids);
  state.counters["per_vertex"] = static_cast<double>(solids) / static_cast<double>(state.range(0));
  job.document.reset();
}

void BM_Triangulate(benchmark::State& state, const families::Family* family) {
  const triangle::PolygonRings input =
      families::ToRings(family->make(static_cast<int>(state.range(0))));
  bool ok = true;
  size_t triangles = 0;
  {
    const bench::QuietStdout quiet;
    for (auto _ : state) {
      triangle::PolygonRings rings = input;
      ok = rings.Triangulate();
      triangles = rings.triangles.size();
      benchmark::DoNotOptimize(rings.triangles.data());
    }
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  if (!ok) state.SetLabel("gave up");
}

void BM_PlainFill(benchmark::State& state, const families::Family* family) {
  std::vector<testing::RefFigure> figures;
  for (const auto& r : DeviceRings(*family, static_cast<int>(state.range(0)))) {
    figures.push_back({r, true});
  }
  for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceScanLine(figures, false).size());
}

class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      Result& r = results[run.benchmark_name()];
      r.ms = run.GetAdjustedRealTime();
      r.failed = run.report_label == "gave up";
      const auto solids = run.counters.find("solids");
      if (solids != run.counters.end()) r.solids = solids->second;
    }
  }
};

}  // namespace
}  // namespace tarvo

int main(int argc, char** argv) {
  using namespace tarvo;
  bool quick = false, large = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--large") == 0) {
      large = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  std::vector<int> sizes = {1000, 10000};
  if (!quick) sizes.push_back(100000);
  if (large && !quick) sizes.push_back(1000000);
  for (const families::Family& f : families::AllFamilies()) {
    const std::string name = f.name;
    auto* fill = benchmark::RegisterBenchmark(("fill/" + name).c_str(), BM_PathFill, &f);
    auto* triangulate =
        benchmark::RegisterBenchmark(("triangulate/" + name).c_str(), BM_Triangulate, &f);
    for (int n : sizes) {
      fill->Arg(n);
      triangulate->Arg(n);
    }
    fill->Unit(benchmark::kMillisecond);
    triangulate->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("plain/" + name).c_str(), BM_PlainFill, &f)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-10s %8s %12s %12s %10s %10s %11s\n", "family", "n", "fill ms", "triang ms",
              "fill/tri", "solids/n", "plain/fill");
  for (const families::Family& f : families::AllFamilies()) {
    auto get = [&](const char* kind, int n) {
      const auto it = results.find(std::string(kind) + "/" + f.name + "/" + std::to_string(n));
      return it == results.end() ? Result{} : it->second;
    };
    for (int n : sizes) {
      const Result fill = get("fill", n), tri = get("triangulate", n), plain = get("plain", n);
      // Rows of runs left out by a filter stay out of the table.
      if (fill.ms < 0 && tri.ms < 0) continue;
      char fillMs[32] = "-", triMs[32] = "-", share[32] = "-", solids[32] = "-";
      if (fill.ms >= 0) std::snprintf(fillMs, sizeof fillMs, "%.2f", fill.ms);
      if (tri.ms >= 0) std::snprintf(triMs, sizeof triMs, "%.2f", tri.ms);
      if (fill.ms >= 0 && tri.ms > 0) std::snprintf(share, sizeof share, "%.2fx", fill.ms / tri.ms);
      if (fill.ms >= 0) std::snprintf(solids, sizeof solids, "%.3f", fill.solids / n);
      std::printf("%-10s %8d %12s %12s %10s %10s", f.name, n, fillMs, triMs, share, solids);
      if (plain.ms >= 0 && fill.ms > 0) std::printf(" %10.1fx", plain.ms / fill.ms);
      std::printf("%s\n", tri.failed ? "  (the triangulator gave up)" : "");
    }
  }
  std::printf(
      "fill/tri: path-fill time / triangulation time of the same polygon; solids/n: path-fill "
      "solids per vertex; plain/fill: the plain form's time / the fill's\n");
  benchmark::Shutdown();
  return 0;
}
