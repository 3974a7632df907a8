// Triangulation time per polygon family at 1,000, 10,000 and 100,000
// vertices, with the plain algorithm beside it as the baseline, and a closing
// table of the growth from 10,000 to 100,000 vertices.
//   bench_triangle [--quick] [benchmark options]
// --quick leaves out the 100,000-vertex polygons.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/KeptRuns.h"
#include "bench/QuietStdout.h"
#include "tests/triangle/PolygonFamilies.h"
#include "triangle/Triangulate.h"

namespace tarvo::triangle {
namespace {

// Triangulate writes its triangles into the rings it gets, so each iteration starts from a new
// copy of `input`; that copy is part of the measured time.
void BM_Triangulate(benchmark::State& state, const families::Family* family, Strategy strategy) {
  const PolygonRings input = families::ToRings(family->make(static_cast<int>(state.range(0))));
  bool ok = true;
  {
    const bench::QuietStdout quiet;
    for (auto _ : state) {
      PolygonRings rings = input;
      ok = Triangulate(rings, strategy);
      // Marks the result as used, so that the compiler cannot drop the work.
      benchmark::DoNotOptimize(rings.triangles.data());
    }
  }
  if (!ok) state.SetLabel("gave up");
}

using Timing = bench::KeptRun;
// Filled by the reporter while the benchmarks run, then read by PrintTable.
bench::KeptRuns timings;

void PrintTable(bool quick) {
  std::printf("\n%-10s %10s %10s %10s %8s %12s %12s %8s\n", "family", "1k ms", "10k ms", "100k ms",
              "growth", "plain 1k ms", "plain 10k ms", "speedup");
  for (const families::Family& f : families::AllFamilies()) {
    // The key must match the registered name plus its argument, as in "fast/" + family + "/1000";
    // a run that was filtered out yields a default Timing.
    auto get = [&](const char* kind, int n) {
      const auto it = timings.find(std::string(kind) + "/" + f.name + "/" + std::to_string(n));
      return it == timings.end() ? Timing{} : it->second;
    };
    const Timing a = get("fast", 1000), b = get("fast", 10000), c = get("fast", 100000);
    const Timing pa = get("plain", 1000), pb = get("plain", 10000);
    // With 5 ms at 10,000 vertices and 60 ms at 100,000 the growth is 12.0x, where linear time
    // would give 10x; a plain run of 200 ms at 10,000 makes the speedup 40.0x. Quick runs print
    // 0.0 for the missing size and its growth.
    std::printf("%-10s %10.2f %10.2f %10.2f%s %7.1fx %12.2f %12.2f %7.1fx\n", f.name, a.ms, b.ms,
                quick ? 0.0 : c.ms, !c.label.empty() ? "*" : " ", quick ? 0.0 : c.ms / b.ms, pa.ms,
                pb.ms, pb.ms / b.ms);
  }
  std::printf(
      "growth: 100k / 10k time; speedup: plain / fast at 10k; * the triangulator gave up\n");
}

}  // namespace
}  // namespace tarvo::triangle

int main(int argc, char** argv) {
  using namespace tarvo::triangle;
  bool quick = false;
  // Must precede registration, which depends on `quick`, and Initialize, which gets the remaining
  // arguments.
  std::vector<char*> args = tarvo::bench::WithoutFlag(argc, argv, "--quick", quick);
  for (const families::Family& f : families::AllFamilies()) {
    // The benchmark keeps the pointer &f until it runs, so the families must outlive this loop.
    auto* fast = benchmark::RegisterBenchmark((std::string("fast/") + f.name).c_str(),
                                              BM_Triangulate, &f, Strategy::kFast);
    fast->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
    if (!quick) fast->Arg(100000);
    benchmark::RegisterBenchmark((std::string("plain/") + f.name).c_str(), BM_Triangulate, &f,
                                 Strategy::kLiteral)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  tarvo::bench::KeepingReporter reporter(timings);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Needs the finished runs, since the reporter fills `timings` as they complete.
  PrintTable(quick);
  benchmark::Shutdown();
  return 0;
}
