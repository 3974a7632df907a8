// The path fill of each polygon family at 1,000, 10,000 and 100,000 vertices beside
// the triangulated route of the same polygon in the same run, and the plain
// form of the fill (every edge in every slab, every pair tested for a
// crossing, the exchange sort) at 1,000 vertices. Both routes are measured
// alike: from the host's device points to every solid appended to the same
// kind of document. The triangulator alone, on the rings the route hands it,
// is a third column. The closing table gives solids per vertex and the time
// of the fill as a ratio to the triangulated route.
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
#include "conversion/Append.h"
#include "conversion/PathFill.h"
#include "conversion/PolygonOutput.h"
#include "driver/Coordinates.h"
#include "driver/DriverSettings.h"
#include "driver/JobDrawing.h"
#include "tests/conversion/ScanLineReference.h"
#include "tests/triangle/PolygonFamilies.h"
#include "jww/Records.h"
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

// The mapping of a job without a page: the default resolution, page height 0.
const DeviceMapping kMap{static_cast<double>(kDefaultResolution), 0.0};

// A job whose document keeps its memory between rounds: the routes are
// measured, not the first touch of fresh pages.
void GiveDocument(JobDrawing& job) { job.document = std::make_unique<jww::JwwDocument>(); }

void ClearSolids(JobDrawing& job) {
  job.document->entities.solids.clear();
  job.document->entities.drawOrder.clear();
}

void BM_PathFill(benchmark::State& state, const families::Family* family) {
  const auto rings = DeviceRings(*family, static_cast<int>(state.range(0)));
  std::vector<conversion::FigureView> figures;
  for (const auto& r : rings) figures.push_back({r.data(), static_cast<int32_t>(r.size()), true});
  JobDrawing job;
  GiveDocument(job);
  size_t solids = 0;
  for (auto _ : state) {
    ClearSolids(job);
    conversion::ScanLineFill(kMap, job, figures, false);
    solids = job.document->entities.solids.size();
  }
  state.counters["solids"] = static_cast<double>(solids);
  state.counters["per_vertex"] = static_cast<double>(solids) / static_cast<double>(state.range(0));
}

// The rings as polygon output hands them to the triangulator: drawing
// millimetres, each ring closed once.
triangle::PolygonRings MillimetreRings(const std::vector<std::vector<DevicePoint>>& rings) {
  triangle::PolygonRings out;
  for (const auto& ring : rings) {
    for (const DevicePoint& p : ring) {
      const DrawingPoint d = kMap(p.x, p.y);
      out.points.push_back({d.x, d.y});
    }
    out.points.push_back(out.points[out.points.size() - ring.size()]);
    out.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
  }
  return out;
}

// A polygon of several rings by the steps of TriangulatedSolids, which takes
// one ring: the rings in millimetres, the triangles, each corner mapped
// again from its device point, one solid per triangle.
bool RingsTriangulatedSolids(JobDrawing& job, const std::vector<std::vector<DevicePoint>>& rings) {
  triangle::PolygonRings input = MillimetreRings(rings);
  if (!input.Triangulate()) return false;
  std::vector<triangle::Vect2D>().swap(input.points);
  std::vector<DevicePoint> corners;
  for (const auto& ring : rings) {
    corners.insert(corners.end(), ring.begin(), ring.end());
    corners.push_back(ring.front());
  }
  conversion::ReserveRecords<jww::CDataSolid>(job, input.triangles.size());
  const jww::EntityAttributes attributes = conversion::SolidAttributes(job);
  for (const triangle::IndexTriple& t : input.triangles) {
    const DrawingPoint a = kMap(corners[t.a].x, corners[t.a].y);
    const DrawingPoint b = kMap(corners[t.b].x, corners[t.b].y);
    const DrawingPoint c = kMap(corners[t.c].x, corners[t.c].y);
    conversion::AppendRecord(job, jww::CDataSolid(attributes, a.x, a.y, a.x, a.y, b.x, b.y, c.x,
                                                  c.y, job.currentColour));
  }
  return true;
}

// The triangulated route end to end, as polygon output takes it for a
// polygon whose ring does not cross: device points in, solids appended.
void BM_Route(benchmark::State& state, const families::Family* family) {
  const auto rings = DeviceRings(*family, static_cast<int>(state.range(0)));
  JobDrawing job;
  GiveDocument(job);
  bool ok = true;
  size_t solids = 0;
  {
    const bench::QuietStdout quiet;
    for (auto _ : state) {
      ClearSolids(job);
      ok = rings.size() == 1 ? conversion::TriangulatedSolids(kMap, job, rings[0].data(),
                                                              static_cast<int32_t>(rings[0].size()))
                             : RingsTriangulatedSolids(job, rings);
      solids = job.document->entities.solids.size();
    }
  }
  state.counters["solids"] = static_cast<double>(solids);
  if (!ok) state.SetLabel("gave up");
}

// The triangulator alone, on the rings that the route hands it.
void BM_Triangulate(benchmark::State& state, const families::Family* family) {
  const triangle::PolygonRings input =
      MillimetreRings(DeviceRings(*family, static_cast<int>(state.range(0))));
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
    for (auto* b : {benchmark::RegisterBenchmark(("fill/" + name).c_str(), BM_PathFill, &f),
                    benchmark::RegisterBenchmark(("route/" + name).c_str(), BM_Route, &f),
                    benchmark::RegisterBenchmark(("triangulate/" + name).c_str(), BM_Triangulate,
                                                 &f)}) {
      for (int n : sizes) b->Arg(n);
      b->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("plain/" + name).c_str(), BM_PlainFill, &f)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-10s %8s %10s %10s %12s %10s %10s %11s\n", "family", "n", "fill ms",
              "route ms", "triang ms", "fill/route", "solids/n", "plain/fill");
  for (const families::Family& f : families::AllFamilies()) {
    auto get = [&](const char* kind, int n) {
      const auto it = results.find(std::string(kind) + "/" + f.name + "/" + std::to_string(n));
      return it == results.end() ? Result{} : it->second;
    };
    for (int n : sizes) {
      const Result fill = get("fill", n), route = get("route", n), tri = get("triangulate", n),
                   plain = get("plain", n);
      // Rows of runs left out by a filter stay out of the table.
      if (fill.ms < 0 && route.ms < 0 && tri.ms < 0) continue;
      auto ms = [](char (&text)[32], const Result& r) {
        if (r.ms >= 0) std::snprintf(text, sizeof text, "%.2f", r.ms);
      };
      char fillMs[32] = "-", routeMs[32] = "-", triMs[32] = "-", share[32] = "-", solids[32] = "-";
      ms(fillMs, fill);
      ms(routeMs, route);
      ms(triMs, tri);
      if (fill.ms >= 0 && route.ms > 0)
        std::snprintf(share, sizeof share, "%.2fx", fill.ms / route.ms);
      if (fill.ms >= 0) std::snprintf(solids, sizeof solids, "%.3f", fill.solids / n);
      std::printf("%-10s %8d %10s %10s %12s %10s %10s", f.name, n, fillMs, routeMs, triMs, share,
                  solids);
      if (plain.ms >= 0 && fill.ms > 0) std::printf(" %10.1fx", plain.ms / fill.ms);
      std::printf("%s\n", route.failed || tri.failed ? "  (the triangulator gave up)" : "");
    }
  }
  std::printf(
      "fill ms:    the path fill, from the device points to every solid appended to the document\n"
      "route ms:   the triangulated route measured the same way: the points mapped to millimetres,\n"
      "            triangulated, one solid per triangle appended to the same kind of document\n"
      "triang ms:  the triangulator alone, on the rings that the route hands it\n"
      "fill/route: fill ms / route ms; solids/n: path-fill solids per vertex;\n"
      "plain/fill: the plain form's time / the fill's\n");
  benchmark::Shutdown();
  return 0;
}
