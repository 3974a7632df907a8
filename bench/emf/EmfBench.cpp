// EMF input from file to drawing, phase by phase: reading (with every record
// checked), replay into host calls, the driver's handling of those calls, and
// the writing at end-document. One benchmark run reports the records per
// second and each phase's share of the time.
#include <benchmark/benchmark.h>
#include <uemf.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchHost.h"
#include "bench/NullCalls.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/PageFrame.h"
#include "tools/hostkit/PlotSession.h"

namespace {

using namespace tarvo;
using namespace tarvo::emf;
using Clock = std::chrono::steady_clock;

constexpr int kLineRecords = 1'000'000;

struct Environment : bench::BenchHost {
  std::string millionLines;
};

// A metafile of one pen and kLineRecords LINETO records, written with
// libuemf's writers.
std::string WriteMillionLines(const std::filesystem::path& folder) {
  std::string path = (folder / "million.emf").string();
  EMFTRACK* track = nullptr;
  EMFHANDLES* handles = nullptr;
  // The records gather in memory, in a buffer of 1 MiB that grows by at least 1 MiB, which keeps
  // reallocations few.
  emf_start(path.c_str(), 1 << 20, 1 << 20, &track);
  emf_htable_create(16, 16, &handles);
  U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(20000, 20000));
  U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(2000, 2000));
  auto add = [&](char* record) {
    // U_REC_FREE has the library free each record once it is copied into the track, so the loop
    // below holds one at a time.
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), track, U_REC_FREE);
  };
  add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(2000, 2000),
                      sizel_set(200, 200), 0));
  uint32_t pen = 0;
  add(createpen_set(&pen, handles,
                    logpen_set(U_PS_SOLID, point32_set(0, 0), colorref3_set(0, 0, 255))));
  add(selectobject_set(pen, handles));
  add(U_EMRMOVETOEX_set(point32_set(0, 0)));
  // Both coordinates stay within 0 to 1999, inside the bounds: i = 100 gives 3700 % 2000 = 1700
  // and 5300 % 2000 = 1300.
  for (int i = 0; i < kLineRecords; ++i)
    add(U_EMRLINETO_set(point32_set((i * 37) % 2000, (i * 53) % 2000)));
  add(U_EMREOF_set(0, nullptr, track));
  // Completes the header from the track and the handle table and writes the file, so both are
  // freed only afterwards.
  emf_finish(track, handles);
  emf_free(&track);
  emf_htable_free(&handles);
  return path;
}

// Built on the first call and never deleted, so no destructor of the loaded driver runs at exit.
// The host is opened first because the metafile goes into its folder.
Environment& Env() {
  static Environment* environment = [] {
    auto* made = new Environment;
    bench::OpenBenchHost("bench_emf", *made);
    made->millionLines = WriteMillionLines(made->folder);
    return made;
  }();
  return *environment;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Replays the records between start- and end-document, as PlayEmf does.
void PlayRecords(const EmfFile& file, PlotCalls& calls) {
  FramePlacement frame(file.Header(), QueryDevicePage(calls), false);
  hostkit::PageFrameCalls upright(calls, hostkit::PageFrame::Query(calls));
  EmfReplay(file, upright, frame).PlayRecords();
}

// Sums the seconds of each phase over all rounds. Each round reads the file once and replays it
// twice, into NullCalls and into the driver; the difference between the two replays is the
// driver's share.
void BM_EmfPhases(benchmark::State& state, std::string path) {
  // Loads the driver before the loop, outside every phase.
  Env();
  double read = 0, replay = 0, replayAndDriver = 0, write = 0;
  size_t records = 0;
  std::string output = (Env().folder / "out.jww").string();
  for (auto _ : state) {
    auto start = Clock::now();
    EmfFile file = ReadEmfFile(path);
    read += Since(start);
    records = file.Records().size();

    bench::NullCalls null;
    start = Clock::now();
    PlayRecords(file, null);
    replay += Since(start);

    // Opening the session and starting the document fall between two clock readings, so they count
    // towards no phase.
    hostkit::PlotSession plot(*Env().driver.session, output);
    plot.StartDocument("bench", output);
    start = Clock::now();
    PlayRecords(file, plot);
    replayAndDriver += Since(start);
    start = Clock::now();
    if (!plot.EndDocument()) state.SkipWithError("the driver did not write the drawing");
    write += Since(start);
  }
  // If the replay takes 30 ms alone and 50 ms with the driver, the driver gets 20 ms. Noise can
  // turn a small difference negative, hence the floor of 0.
  double driver = std::max(0.0, replayAndDriver - replay);
  double total = read + replay + driver + write;
  double n = static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(records);
  // The total covers all rounds, so the records of one round are multiplied by the number of
  // rounds.
  state.counters["records_per_s"] = records * n / total;
  state.counters["read_share"] = read / total;
  state.counters["replay_share"] = replay / total;
  state.counters["driver_share"] = driver / total;
  state.counters["write_share"] = write / total;
  // The library divides this by its own time, which also includes the second replay and the
  // untimed steps, so its rate differs from records_per_s.
  state.SetItemsProcessed(static_cast<int64_t>(records * n));
}

void BM_LargestSample(benchmark::State& state) {
  BM_EmfPhases(state, std::string(TARVO_SAMPLES_DIR) + "/emf/gnuplot/plot.emf");
}
void BM_MillionLineRecords(benchmark::State& state) { BM_EmfPhases(state, Env().millionLines); }

BENCHMARK(BM_LargestSample)->Unit(benchmark::kMillisecond);
// Three rounds are fixed here instead of letting the library choose a count.
BENCHMARK(BM_MillionLineRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
