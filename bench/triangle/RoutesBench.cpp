// The triangulation routes on every polygon family at 100,000 and 1,000,000
// vertices (the hgrid route also at 10,000, the largest polygon it is
// chosen for), the crossing test's share of the time (on the drawing
// millimetres that the triangulator gets, and on the device integers that
// the polygon output tests before it), and, when CGAL was
// found at configure time, its constrained Delaunay triangulation of the same
// rings in input order and in spatially sorted order as the anchor.
// The first closing table has the runs in this process; the second, the same
// triangulations (ours and CGAL's) each in a process of its own, cold and
// warm (FreshCalls.h), with ours / the better CGAL order and the growth from
// 1e5 to 1e6 measured alike at both sizes. Both tables give the quickest
// call beside the usual figure, and the growth of both.
//   bench_triangle_routes [--quick] [--fresh-runs=N] [benchmark options]
// --quick leaves out the 1,000,000-vertex polygons; --fresh-runs=N runs
// every case kept by the filter N times cold and N times warm, interleaved,
// for medians and minima (default 5; 0 leaves the second table out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/KeptRuns.h"
#include "bench/QuietStdout.h"
#include "bench/triangle/CgalAnchor.h"
#include "bench/triangle/FreshCalls.h"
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

// Calls of each in-process run, at every size alike: the first on blocks
// mapped anew, the others on the pages that the first freed. The process
// keeps every freed block in its heap (FreshCalls.h): glibc would otherwise
// unmap each block over 32 MB when freed, so that at 1e6 every call, not
// only the first, faulted on fresh pages, while at 1e5 the later calls
// reused the heap's.
constexpr int kCalls = 3;

std::string Name(const char* kind, const char* family, int n) {
  return std::string(kind) + "/" + family + "/" + std::to_string(n) +
         "/iterations:" + std::to_string(kCalls);
}

// The quickest single call of each run, by the run's name: under outside
// load a CPU-bound call only ever takes longer, so the minimum is the
// steadiest estimate of its own cost.
std::map<std::string, double> quickest;

double Quickest(const std::string& name) {
  const auto it = quickest.find(name);
  return it == quickest.end() ? -1 : it->second;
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

// The kind's one call on the rings; false when it failed.
bool CallOnce(Kind kind, PolygonRings& rings, size_t& made) {
  switch (kind) {
    case Kind::kChosen:
    case Kind::kHgrid: {
      const bool ok =
          kind == Kind::kChosen ? rings.Triangulate() : Triangulate(rings, Strategy::kFast);
      made = rings.triangles.size();
      return ok;
    }
    case Kind::kCrossing:
    case Kind::kCrossingDevice:
      return !RingsCross(rings.points, rings.ringSizes);
    case Kind::kCgalInput:
    case Kind::kCgalSorted:
      made = bench::CgalTriangulate(rings, kind == Kind::kCgalSorted);
      return true;
  }
  return false;
}

// The triangulating kinds take a copy of the rings (they append to it);
// the others read them.
bool Copies(Kind kind) { return kind == Kind::kChosen || kind == Kind::kHgrid; }

std::string Problem(bool ok, size_t made, size_t expected) {
  if (!ok) return "failed";
  if (made != expected) return "count " + std::to_string(made);
  return "";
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
  PolygonRings input =
      kind == Kind::kCrossingDevice ? DeviceRings(polygon) : families::ToRings(polygon);
  const size_t expected = ExpectedTriangles(polygon);
  std::string problem;
  double least = -1;
  bench::ReturnFreedMemory();  // the first call on fresh pages at every size
  {
    const bench::QuietStdout quiet;
    for (auto _ : state) {
      size_t made = expected;
      bool ok = true;
      std::chrono::steady_clock::time_point start;
      if (Copies(kind)) {
        state.PauseTiming();
        PolygonRings rings = input;
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        ok = CallOnce(kind, rings, made);
      } else {
        start = std::chrono::steady_clock::now();
        ok = CallOnce(kind, input, made);
      }
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (least < 0 || took.count() < least) least = took.count();
      const std::string p = Problem(ok, made, expected);
      if (!p.empty()) problem = p;
    }
  }
  state.SetLabel(problem);
  if (problem.empty() && least >= 0) {
    const std::string name =
        Name(KindName(kind), family->name, static_cast<int>(state.range(0)));
    const double known = Quickest(name);
    if (known < 0 || least < known) quickest[name] = least;
  }
}

// The kinds measured in fresh processes too: the triangulations.
constexpr Kind kFreshKinds[] = {Kind::kChosen, Kind::kCgalInput, Kind::kCgalSorted};

Kind KindNamed(const std::string& name) {
  for (Kind k : {Kind::kChosen, Kind::kHgrid, Kind::kCrossing, Kind::kCrossingDevice,
                 Kind::kCgalInput, Kind::kCgalSorted}) {
    if (name == KindName(k)) return k;
  }
  return Kind::kChosen;
}

// The child's side: --fresh-call KIND FAMILY N cold|warm. A warm call is
// the second of two alike; the polygon is made before either, as in the
// in-process runs.
int FreshChild(char** argv) {
  const Kind kind = KindNamed(argv[2]);
  const families::Family* family = nullptr;
  for (const families::Family& f : families::AllFamilies()) {
    if (std::string(f.name) == argv[3]) family = &f;
  }
  const int n = static_cast<int>(std::strtol(argv[4], nullptr, 10));
  const bool warm = std::strcmp(argv[5], "warm") == 0;
  if (family == nullptr || n < 3) return 2;
  if (warm) bench::KeepFreedBlocks();
  const families::DevicePolygon polygon = Make(*family, n);
  PolygonRings input = families::ToRings(polygon);
  const size_t expected = ExpectedTriangles(polygon);
  bench::FreshCall call;
  {
    const bench::QuietStdout quiet;
    for (int round = warm ? 0 : 1; round < 2; ++round) {
      PolygonRings copy = Copies(kind) ? input : PolygonRings{};
      size_t made = expected;
      if (!warm) bench::ReturnFreedMemory();
      const long faults = bench::PageFaults();
      const auto start = std::chrono::steady_clock::now();
      const bool ok = CallOnce(kind, Copies(kind) ? copy : input, made);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      call.ms = took.count();
      call.faults = bench::PageFaults() - faults;
      call.label = Problem(ok, made, expected);
    }
  }
  bench::PrintFreshCall(call);
  return 0;
}

Timing Get(const char* kind, const char* family, int n) {
  const auto it = timings.find(Name(kind, family, n));
  return it == timings.end() ? Timing{} : it->second;
}

void PrintTable(bool quick) {
  const bool cgal = bench::HaveCgal();
  std::printf("\nIn this process\n%-10s %8s %10s %9s %8s %8s %10s %10s %7s %9s %7s %9s\n",
              "family", "n", "ours ms", "ours min", "cross%", "device%", "cgal in", "cgal sort",
              "ratio", "gr inproc", "gr min", "hgrid 1e4");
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
      const double least = Quickest(Name("chosen", f.name, n));
      const double leastSmall = Quickest(Name("chosen", f.name, 100000));
      char ratio[32] = "-", growth[32] = "-", hgrid[32] = "-", leastMs[32] = "-",
           leastGrowth[32] = "-";
      if (least >= 0) std::snprintf(leastMs, sizeof leastMs, "%.1f", least);
      if (n > 100000 && least > 0 && leastSmall > 0)
        std::snprintf(leastGrowth, sizeof leastGrowth, "%.1fx", least / leastSmall);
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
      std::printf("%-10s %8d %9s%s %9s %8s %8s %10s %10s %7s %9s %7s %9s\n", f.name, n, oursMs,
                  ours.label.empty() ? " " : "*", leastMs, crossShare, deviceShare, inMs,
                  sortedMs, ratio, growth, leastGrowth, hgrid);
    }
  }
  std::printf(
      "ours: PolygonRings::Triangulate (reading, crossing test, route), the mean of 3 calls\n"
      "at every size, the first on blocks mapped anew, the last two on the pages that the\n"
      "first freed (with --benchmark_repetitions, the median of the repetitions' means);\n"
      "ours min: the quickest single call of them (outside load only ever adds time, so\n"
      "the minimum is the steadiest estimate of a call's own cost); cross%%: the crossing\n"
      "test alone as a share of ours, on the same millimetres; device%%: the same on the\n"
      "device integers, as the polygon output runs it before the triangulator; ratio: ours\n"
      "/ the better CGAL order%s; gr inproc, gr min: 1e6 / 1e5 of ours and of ours min,\n"
      "both sizes measured alike; hgrid 1e4: the hgrid route / the chosen one at 10,000\n"
      "vertices (ms); * failed or an unexpected triangle count\n",
      cgal ? "" : " (CGAL not found)");
}

// Medians of the fresh-process calls, by "kind/family/n/cold" or ".../warm".
struct FreshFigures {
  double ms = -1;
  double least = -1;  // the quickest run
  double faults = -1;
  bool problem = false;
};
std::map<std::string, FreshFigures> fresh;

std::string FreshKey(Kind kind, const char* family, int n, bool warm) {
  return std::string(KindName(kind)) + "/" + family + "/" + std::to_string(n) +
         (warm ? "/warm" : "/cold");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A CGAL order that took more than twice the other's time in this process
// cannot be the better one; CGAL's input order takes minutes on some
// families at 1e5 (collinear runs, the spiral).
bool FarSlowerOrder(Kind kind, const char* family, int n) {
  if (kind != Kind::kCgalInput && kind != Kind::kCgalSorted) return false;
  const Kind other = kind == Kind::kCgalInput ? Kind::kCgalSorted : Kind::kCgalInput;
  const Timing mine = Get(KindName(kind), family, n);
  const Timing theirs = Get(KindName(other), family, n);
  return theirs.ms > 0 && mine.ms > 2 * theirs.ms;
}

// Every triangulation that ran in this process (so the filter chooses, and
// CGAL's skipped runs stay skipped), in a fresh process `runs` times cold
// and warm; the rounds are interleaved, so that the machine's load falls on
// every case alike.
void RunFresh(int runs, const std::string& self, bool quick) {
  std::map<std::string, std::vector<bench::FreshCall>> calls;
  for (int round = 0; round < runs; ++round) {
    for (const families::Family& f : families::AllFamilies()) {
      for (int n : {100000, 1000000}) {
        if (quick && n > 100000) continue;
        for (Kind kind : kFreshKinds) {
          if (timings.find(Name(KindName(kind), f.name, n)) == timings.end()) continue;
          if (FarSlowerOrder(kind, f.name, n)) continue;
          for (bool warm : {false, true}) {
            const bench::FreshCall call = bench::RunFreshCall(
                self, {"--fresh-call", KindName(kind), f.name, std::to_string(n)}, warm);
            std::printf(
                "fresh %-28s %s %10.1f ms %9ld faults %s\n",
                (std::string(KindName(kind)) + "/" + f.name + "/" + std::to_string(n)).c_str(),
                warm ? "warm" : "cold", call.ms, call.faults, call.label.c_str());
            std::fflush(stdout);
            calls[FreshKey(kind, f.name, n, warm)].push_back(call);
          }
        }
      }
    }
  }
  for (const auto& [key, list] : calls) {
    std::vector<double> ms, faults;
    FreshFigures figures;
    for (const bench::FreshCall& c : list) {
      if (c.ms < 0 || !c.label.empty()) figures.problem = true;
      ms.push_back(c.ms);
      faults.push_back(static_cast<double>(c.faults));
    }
    figures.ms = Median(ms);
    figures.least = *std::min_element(ms.begin(), ms.end());
    figures.faults = Median(faults);
    fresh[key] = figures;
  }
}

FreshFigures GetFresh(Kind kind, const char* family, int n, bool warm) {
  const auto it = fresh.find(FreshKey(kind, family, n, warm));
  return it == fresh.end() ? FreshFigures{} : it->second;
}

// The better CGAL order at one size (by medians, or by the quickest runs);
// -1 when neither ran.
double BestCgal(const char* family, int n, bool warm, bool least = false) {
  const FreshFigures inFigures = GetFresh(Kind::kCgalInput, family, n, warm);
  const FreshFigures sortedFigures = GetFresh(Kind::kCgalSorted, family, n, warm);
  const double in = least ? inFigures.least : inFigures.ms;
  const double sorted = least ? sortedFigures.least : sortedFigures.ms;
  if (in < 0) return sorted;
  if (sorted < 0) return in;
  return std::min(in, sorted);
}

void PrintFreshTable(int runs, bool quick) {
  std::printf("\nEach call in a fresh process, medians and minima of %d\n", runs);
  std::printf("%-10s %8s | %9s %8s %8s %9s %6s %7s %7s %7s %7s | %9s %8s %8s %9s %6s %7s %7s %7s %7s\n",
              "", "", "cold ms", "min", "faults", "cgal ms", "ratio", "growth", "gr min",
              "cgal gr", "cg min", "warm ms", "min", "faults", "cgal ms", "ratio", "growth",
              "gr min", "cgal gr", "cg min");
  std::printf("%-10s %8s |\n", "family", "n");
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {100000, 1000000}) {
      if (quick && n > 100000) continue;
      std::printf("%-10s %8d", f.name, n);
      for (bool warm : {false, true}) {
        const FreshFigures ours = GetFresh(Kind::kChosen, f.name, n, warm);
        const FreshFigures small = GetFresh(Kind::kChosen, f.name, 100000, warm);
        const double cgal = BestCgal(f.name, n, warm);
        const double cgalSmall = BestCgal(f.name, 100000, warm);
        const double cgalLeast = BestCgal(f.name, n, warm, true);
        const double cgalLeastSmall = BestCgal(f.name, 100000, warm, true);
        char ms[32] = "-", faults[32] = "-", cgalMs[32] = "-", ratio[32] = "-", growth[32] = "-",
             cgalGrowth[32] = "-", least[32] = "-", leastGrowth[32] = "-",
             cgalLeastGrowth[32] = "-";
        if (n > 100000 && ours.least > 0 && small.least > 0)
          std::snprintf(leastGrowth, sizeof leastGrowth, "%.1fx", ours.least / small.least);
        if (n > 100000 && cgalLeast > 0 && cgalLeastSmall > 0)
          std::snprintf(cgalLeastGrowth, sizeof cgalLeastGrowth, "%.1fx",
                        cgalLeast / cgalLeastSmall);
        if (ours.ms >= 0) {
          std::snprintf(least, sizeof least, "%.1f", ours.least);
          std::snprintf(ms, sizeof ms, "%.1f%s", ours.ms, ours.problem ? "*" : "");
          std::snprintf(faults, sizeof faults, "%.0f", ours.faults);
        }
        if (cgal >= 0) std::snprintf(cgalMs, sizeof cgalMs, "%.1f", cgal);
        if (ours.ms > 0 && cgal > 0) std::snprintf(ratio, sizeof ratio, "%.2f", ours.ms / cgal);
        if (n > 100000 && ours.ms > 0 && small.ms > 0)
          std::snprintf(growth, sizeof growth, "%.1fx", ours.ms / small.ms);
        if (n > 100000 && cgal > 0 && cgalSmall > 0)
          std::snprintf(cgalGrowth, sizeof cgalGrowth, "%.1fx", cgal / cgalSmall);
        std::printf(" | %9s %8s %8s %9s %6s %7s %7s %7s %7s", ms, least, faults, cgalMs, ratio,
                    growth, leastGrowth, cgalGrowth, cgalLeastGrowth);
      }
      std::printf("\n");
    }
  }
  std::printf(
      "cold: the first call of a process that made the polygon and nothing else, as in a\n"
      "program that triangulates one drawing, on fresh memory (the heap's free memory given\n"
      "back first, so every page it touches faults at both sizes); warm: the second of two\n"
      "alike in a process whose heap keeps every freed block, so both sizes reuse the pages\n"
      "of the first call.\n"
      "ms: median wall time of PolygonRings::Triangulate (ours) or of the better of CGAL's\n"
      "two orders (cgal ms), the polygon's copy made before; min: ours' quickest run (outside\n"
      "load only ever adds time, so the minimum is the steadiest estimate of a call's own\n"
      "cost); faults: page faults during it; ratio: ours / cgal ms; growth, cgal gr: 1e6 /\n"
      "1e5 of the medians; gr min, cg min: the same of the minima; both sizes and CGAL are\n"
      "run the same number of times, alike;\n"
      "a CGAL order that took over twice the other's time in this process is not run again;\n"
      "* failed or an unexpected triangle count in some run\n");
}

}  // namespace
}  // namespace tarvo::triangle

int main(int argc, char** argv) {
  using namespace tarvo::triangle;
  if (argc == 6 && std::strcmp(argv[1], "--fresh-call") == 0) return FreshChild(argv);
  bool quick = false;
  std::vector<char*> args = tarvo::bench::WithoutFlag(argc, argv, "--quick", quick);
  int freshRuns = 5;
  for (auto it = args.begin(); it != args.end();) {
    constexpr const char* kFlag = "--fresh-runs=";
    if (std::strncmp(*it, kFlag, std::strlen(kFlag)) != 0) {
      ++it;
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(*it + std::strlen(kFlag), &end, 10);
    if (*end != '\0' || value < 0 || value > 100) {
      std::fprintf(stderr, "bench_triangle_routes: --fresh-runs takes 0 to 100, not %s\n", *it);
      return 2;
    }
    freshRuns = static_cast<int>(value);
    it = args.erase(it);
  }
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
            ->Iterations(kCalls)
            ->Unit(benchmark::kMillisecond);
      }
    }
    for (const Named& k : {Named{"hgrid", Kind::kHgrid}, Named{"chosen", Kind::kChosen}}) {
      benchmark::RegisterBenchmark((std::string(k.name) + "/" + f.name).c_str(), BM_Route, &f,
                                   k.kind)
          ->Arg(10000)
          ->Iterations(kCalls)
          ->Unit(benchmark::kMillisecond);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  tarvo::bench::KeepFreedBlocks();
  tarvo::bench::KeepingReporter reporter(timings);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(quick);
  if (freshRuns > 0) {
    RunFresh(freshRuns, std::filesystem::canonical("/proc/self/exe").string(), quick);
    PrintFreshTable(freshRuns, quick);
  }
  benchmark::Shutdown();
  return 0;
}
