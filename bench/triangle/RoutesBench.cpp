// The triangulation routes on every polygon family at 100,000 and 1,000,000
// vertices (the hgrid route also at 10,000, the largest polygon it is
// chosen for), the crossing test's share of the time (on the drawing
// millimetres that the triangulator gets, and on the device integers that
// the polygon output tests before it), and, when CGAL was
// found at configure time, its constrained Delaunay triangulation of the same
// rings in input order and in spatially sorted order as the anchor. The
// closing table gives ours / the better CGAL order and the growth from 1e5
// to 1e6.
//   bench_triangle_routes [--quick] [benchmark options]
// --quick leaves out the 1,000,000-vertex polygons.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/KeptRuns.h"
#include "bench/QuietStdout.h"
#include "bench/triangle/CgalAnchor.h"
#include "tests/triangle/PolygonFamilies.h"
#include "triangle/RingCrossing.h"
#include "triangle/Triangulate.h"

namespace tarvo::triangle {
namespace {

// The random family at a radius that keeps a million vertices simple.
families::DevicePolygon Make(const families::Family& family, int n) {
  if (std::string(family.name) == "random" && n > 100000) {
    return families::RandomSimple(n, 11, 1e8);
  }
  return family.make(n);
}

size_t ExpectedTriangles(const families::DevicePolygon& polygon) {
  size_t vertices = 0;
  for (const auto& ring : polygon) vertices += ring.size();
  return vertices - 2 + 2 * (polygon.size() - 1);
}

// The rings on the device integers, as the polygon output tests them.
PolygonRings DeviceRings(const families::DevicePolygon& polygon) {
  PolygonRings rings;
  for (const families::DeviceRing& ring : polygon) {
    for (const families::DevicePoint& p : ring) {
      rings.points.push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
    }
    rings.points.push_back(rings.points[rings.points.size() - ring.size()]);
    rings.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
  }
  return rings;
}

enum class Kind { kChosen, kHgrid, kCrossing, kCrossingDevice, kCgalInput, kCgalSorted };

using Timing = bench::KeptRun;
bench::KeptRuns timings;

std::string Name(const char* kind, const char* family, int n) {
  return std::string(kind) + "/" + family + "/" + std::to_string(n) +
         "/iterations:" + std::to_string(n > 100000 ? 1 : 3);
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kChosen:
      return "chosen";
    case Kind::kHgrid:
      return "hgrid";
    case Kind::kCrossing:
      return "crossing";
    case Kind::kCrossingDevice:
      return "crossing-device";
    case Kind::kCgalInput:
      return "cgal-input";
    default:
      return "cgal-sorted";
  }
}

void BM_Route(benchmark::State& state, const families::Family* family, Kind kind) {
  // CGAL in input order is quadratic on some families (collinear runs, the
  // spiral): beyond two seconds at 1e5 its 1e6 run would take an hour.
  if (state.range(0) > 100000 && (kind == Kind::kCgalInput || kind == Kind::kCgalSorted)) {
    const auto it = timings.find(Name(KindName(kind), family->name, 100000));
    if (it != timings.end() && it->second.ms > 2000) {
      state.SkipWithError("skipped: over 2 s at 1e5");
      return;
    }
  }
  const families::DevicePolygon polygon = Make(*family, static_cast<int>(state.range(0)));
  const PolygonRings input =
      kind == Kind::kCrossingDevice ? DeviceRings(polygon) : families::ToRings(polygon);
  const size_t expected = ExpectedTriangles(polygon);
  std::string problem;
  {
    const bench::QuietStdout quiet;
    for (auto _ : state) {
      size_t made = expected;
      bool ok = true;
      switch (kind) {
        case Kind::kChosen:
        case Kind::kHgrid: {
          state.PauseTiming();
          PolygonRings rings = input;
          state.ResumeTiming();
          ok = kind == Kind::kChosen ? rings.Triangulate() : Triangulate(rings, Strategy::kFast);
          made = rings.triangles.size();
          break;
        }
        case Kind::kCrossing:
        case Kind::kCrossingDevice:
          ok = !RingsCross(input.points, input.ringSizes);
          break;
        case Kind::kCgalInput:
        case Kind::kCgalSorted:
          made = bench::CgalTriangulate(input, kind == Kind::kCgalSorted);
          break;
      }
      if (!ok) problem = "failed";
      if (ok && made != expected) problem = "count " + std::to_string(made);
    }
  }
  state.SetLabel(problem);
}

Timing Get(const char* kind, const char* family, int n) {
  const auto it = timings.find(Name(kind, family, n));
  return it == timings.end() ? Timing{} : it->second;
}

void PrintTable(bool quick) {
  const bool cgal = bench::HaveCgal();
  std::printf("\n%-10s %8s %10s %8s %8s %10s %10s %7s %8s %9s\n", "family", "n", "ours ms",
              "cross%", "device%", "cgal in", "cgal sort", "ratio", "growth", "hgrid 1e4");
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {100000, 1000000}) {
      if (quick && n > 100000) continue;
      const Timing ours = Get("chosen", f.name, n);
      const Timing cross = Get("crossing", f.name, n);
      const Timing device = Get("crossing-device", f.name, n);
      const Timing in = Get("cgal-input", f.name, n);
      const Timing sorted = Get("cgal-sorted", f.name, n);
      double best = std::min(in.ms, sorted.ms);
      if (best < 0) best = std::max(in.ms, sorted.ms);
      const Timing small = Get("chosen", f.name, 100000);
      char ratio[32] = "-", growth[32] = "-", hgrid[32] = "-";
      if (cgal && best > 0) std::snprintf(ratio, sizeof ratio, "%.2f", ours.ms / best);
      if (n > 100000 && small.ms > 0 && ours.ms > 0)
        std::snprintf(growth, sizeof growth, "%.1fx", ours.ms / small.ms);
      if (n == 100000) {
        const Timing s = Get("hgrid", f.name, 10000);
        const Timing c = Get("chosen", f.name, 10000);
        if (s.ms > 0) std::snprintf(hgrid, sizeof hgrid, "%.2f/%.2f", s.ms, c.ms);
      }
      // A run left out (filtered, or CGAL's input order skipped where it is
      // far too slow) shows as "-", not as a figure made of its -1.
      char oursMs[32] = "-", crossShare[32] = "-", deviceShare[32] = "-", inMs[32] = "-",
           sortedMs[32] = "-";
      if (ours.ms >= 0) std::snprintf(oursMs, sizeof oursMs, "%.1f", ours.ms);
      if (ours.ms > 0 && cross.ms >= 0)
        std::snprintf(crossShare, sizeof crossShare, "%.1f%%", 100.0 * cross.ms / ours.ms);
      if (ours.ms > 0 && device.ms >= 0)
        std::snprintf(deviceShare, sizeof deviceShare, "%.1f%%", 100.0 * device.ms / ours.ms);
      if (in.ms >= 0) std::snprintf(inMs, sizeof inMs, "%.1f", in.ms);
      if (sorted.ms >= 0) std::snprintf(sortedMs, sizeof sortedMs, "%.1f", sorted.ms);
      std::printf("%-10s %8d %9s%s %8s %8s %10s %10s %7s %8s %9s\n", f.name, n, oursMs,
                  ours.label.empty() ? " " : "*", crossShare, deviceShare, inMs, sortedMs, ratio,
                  growth, hgrid);
    }
  }
  std::printf(
      "ours: PolygonRings::Triangulate (reading, crossing test, route); cross%%: the crossing\n"
      "test alone as a share of it, on the same millimetres; device%%: the same on the device\n"
      "integers, as the polygon output runs it before the triangulator; ratio: ours / the\n"
      "better CGAL order%s; growth: 1e6 / 1e5;\n"
      "hgrid 1e4: the hgrid route / the chosen one at 10,000 vertices (ms); * failed or\n"
      "an unexpected triangle count\n",
      cgal ? "" : " (CGAL not found)");
}

}  // namespace
}  // namespace tarvo::triangle

int main(int argc, char** argv) {
  using namespace tarvo::triangle;
  bool quick = false;
  std::vector<char*> args = tarvo::bench::WithoutFlag(argc, argv, "--quick", quick);
  struct Named {
    const char* name;
    Kind kind;
  };
  std::vector<Named> kinds = {{"chosen", Kind::kChosen},
                              {"crossing", Kind::kCrossing},
                              {"crossing-device", Kind::kCrossingDevice}};
  if (tarvo::bench::HaveCgal()) {
    kinds.push_back({"cgal-input", Kind::kCgalInput});
    kinds.push_back({"cgal-sorted", Kind::kCgalSorted});
  }
  for (const families::Family& f : families::AllFamilies()) {
    for (const Named& k : kinds) {
      for (int n : {100000, 1000000}) {
        if (quick && n > 100000) continue;
        benchmark::RegisterBenchmark((std::string(k.name) + "/" + f.name).c_str(), BM_Route, &f,
                                     k.kind)
            ->Arg(n)
            ->Iterations(n > 100000 ? 1 : 3)
            ->Unit(benchmark::kMillisecond);
      }
    }
    for (const Named& k : {Named{"hgrid", Kind::kHgrid}, Named{"chosen", Kind::kChosen}}) {
      benchmark::RegisterBenchmark((std::string(k.name) + "/" + f.name).c_str(), BM_Route, &f,
                                   k.kind)
          ->Arg(10000)
          ->Iterations(3)
          ->Unit(benchmark::kMillisecond);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  tarvo::bench::KeepingReporter reporter(timings);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(quick);
  benchmark::Shutdown();
  return 0;
}
