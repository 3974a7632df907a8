// `tarvo plot` of one plot script with one very large polygon, end to end:
// wall time and peak memory per vertex of the whole program (run as a child
// process, as a user runs it), and in this process, on the same rings, the
// parts of that run that can be taken alone: reading the script (played
// into calls that do nothing), the crossing pre-check and the triangulator.
// What remains of the program's wall time is the rest outside the
// triangulator: the calls through the driver's table, the device-to-drawing
// conversion, one solid per triangle and writing the drawing.
//
//   bench_big_polygon [--tarvo PATH] [--family star|circle|all] [--vertices N]...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/QuietStdout.h"
#include "conversion/PolygonOutput.h"
#include "driver/Coordinates.h"
#include "tests/triangle/PolygonFamilies.h"
#include "tools/hostkit/DryRunCalls.h"
#include "tools/hostkit/PlotSession.h"
#include "tools/plotscript/ScriptPlayer.h"
#include "triangle/PolygonRings.h"

extern char** environ;

namespace {

using namespace tarvo;
namespace families = triangle::families;
using Clock = std::chrono::steady_clock;

constexpr int32_t kResolution = 25400;  // dots per inch of the script's settings

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::vector<DevicePoint> Family(const std::string& family, int n) {
  const families::DevicePolygon polygon =
      family == "star" ? families::Star(n) : families::Circle(n);
  std::vector<DevicePoint> points;
  points.reserve(polygon.front().size());
  for (const families::DevicePoint& p : polygon.front())
    points.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
  return points;
}

std::string Script(const std::vector<DevicePoint>& points) {
  std::string script = "settings paper=9 orientation=1 resolution=25400\n"
                       "start doc=\"x\" output=\"\"\n"
                       "brush 808080\n"
                       "polygon";
  script.reserve(script.size() + points.size() * 18 + 8);
  for (const DevicePoint& p : points) {
    script += ' ';
    script += std::to_string(p.x);
    script += ' ';
    script += std::to_string(p.y);
  }
  script += "\nend\n";
  return script;
}

struct ProgramRun {
  bool ok = false;
  double seconds = 0;
  double peakBytes = 0;
};

// One `tarvo plot SCRIPT -o OUTPUT` with its output and messages discarded.
ProgramRun RunTarvo(const std::string& tarvo, const std::string& script,
                    const std::string& output) {
  ProgramRun run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{tarvo, "plot", script, "-o", output};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, tarvo.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = Seconds(start);
  run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The page height in device units of the script's settings, as the driver
// answers it: the rings below are mapped exactly as the driver maps them.
double PageHeight(bench::BenchHost& host) {
  hostkit::PlotSession session(*host.driver.session, "");
  SettingsChange change;
  change.paper = 9;
  change.orientation = 1;
  change.resolution = kResolution;
  std::string error;
  if (session.ApplySettings(change, error) == 0) {
    std::fprintf(stderr, "bench_big_polygon: settings refused: %s\n", error.c_str());
    std::exit(1);
  }
  return static_cast<double>(session.DeviceCaps(111));
}

struct Parts {
  double read = 0;      // reading the script, played into calls that do nothing
  double crossing = 0;  // the crossing pre-check on the device integers
  double triangulate = 0;
  size_t triangles = 0;
  bool ok = true;
};

Parts TimeParts(bench::BenchHost& host, const std::string& scriptText, const std::vector<DevicePoint>& points,
                const DeviceMapping& map) {
  Parts parts;
  {
    hostkit::DryRunCalls calls(host.driver.session->Papers());
    std::string error;
    const Clock::time_point start = Clock::now();
    parts.ok = plotscript::PlayScript(scriptText, "bench.plot", calls, error) && parts.ok;
    parts.read = Seconds(start);
  }
  {
    const Clock::time_point start = Clock::now();
    const bool crosses =
        conversion::RingCrossesItself(points.data(), static_cast<int32_t>(points.size()));
    parts.crossing = Seconds(start);
    parts.ok = !crosses && parts.ok;
  }
  {
    // The rings as polygon output hands them over: drawing millimetres,
    // closed once.
    triangle::PolygonRings rings;
    for (const DevicePoint& p : points) {
      const DrawingPoint d = map(p.x, p.y);
      rings.points.push_back({d.x, d.y});
    }
    rings.points.push_back(rings.points.front());
    rings.ringSizes.push_back(static_cast<int32_t>(rings.points.size()));
    bench::QuietStdout quiet;
    const Clock::time_point start = Clock::now();
    parts.ok = rings.Triangulate() && parts.ok;
    parts.triangulate = Seconds(start);
    parts.triangles = rings.triangles.size();
  }
  return parts;
}

int Usage(int code) {
  std::fprintf(code == 0 ? stdout : stderr,
               "usage: bench_big_polygon [--tarvo PATH] [--family star|circle|all] "
               "[--vertices N]...\n"
               "  --tarvo PATH   the program to measure (default: the one of this build)\n"
               "  --family NAME  star (radii 1e6 and 5e5), circle (radius 1e6) or all\n"
               "  --vertices N   polygon size, repeatable (default 100000 and 1000000)\n");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tarvo = TARVO_PROGRAM;
  std::vector<std::string> familyNames{"star", "circle"};
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return Usage(0);
    if (i + 1 >= argc) return Usage(2);
    const std::string value = argv[++i];
    if (arg == "--tarvo") {
      tarvo = value;
    } else if (arg == "--family") {
      if (value == "all") continue;
      if (value != "star" && value != "circle") return Usage(2);
      familyNames = {value};
    } else if (arg == "--vertices") {
      const long n = std::strtol(value.c_str(), nullptr, 10);
      if (n < 5 || n > 50'000'000) return Usage(2);
      sizes.push_back(static_cast<int>(n));
    } else {
      return Usage(2);
    }
  }
  if (sizes.empty()) sizes = {100'000, 1'000'000};

  bench::BenchHost host;
  bench::OpenBenchHost("bench_big_polygon", host);
  const DeviceMapping map{static_cast<double>(kResolution), PageHeight(host)};

  std::printf("tarvo plot of one polygon line (%s)\n", tarvo.c_str());
  std::printf("%-7s %9s | %8s %8s %9s | %7s %7s %7s %7s | %7s\n", "family", "vertices",
              "wall s", "us/vert", "peak B/v", "read", "cross", "triang", "rest", "outside");
  for (const std::string& family : familyNames) {
    for (int n : sizes) {
      const std::vector<DevicePoint> points = Family(family, n);
      const std::string text = Script(points);
      const std::filesystem::path scriptPath = host.folder / (family + ".plot");
      const std::filesystem::path outputPath = host.folder / (family + ".jww");
      std::ofstream(scriptPath, std::ios::binary) << text;
      const ProgramRun run = RunTarvo(tarvo, scriptPath.string(), outputPath.string());
      std::filesystem::remove(outputPath);
      const Parts parts = TimeParts(host, text, points, map);
      if (!run.ok || !parts.ok || parts.triangles != static_cast<size_t>(n) - 2) {
        std::printf("%-7s %9d | failed (program %s, %zu triangles)\n", family.c_str(), n,
                    run.ok ? "ran" : "failed", parts.triangles);
        continue;
      }
      // Shares of the program's wall time; the program reads its script
      // twice (a dry run checks every line before a file is made).
      const double wall = run.seconds;
      const double rest = wall - 2 * parts.read - parts.crossing - parts.triangulate;
      std::printf("%-7s %9d | %8.3f %8.3f %9.1f | %6.1f%% %6.1f%% %6.1f%% %6.1f%% | %6.1f%%\n",
                  family.c_str(), n, wall, wall * 1e6 / n, run.peakBytes / n,
                  100 * 2 * parts.read / wall, 100 * parts.crossing / wall,
                  100 * parts.triangulate / wall, 100 * rest / wall,
                  100 * (wall - parts.triangulate) / wall);
    }
  }
  std::printf("read: the script read twice (dry run, then the play); cross: the crossing "
              "pre-check; triang: the triangulator alone; rest: the driver's calls, "
              "conversion, solids, writing; outside: all but the triangulator\n");
  std::error_code ignored;
  std::filesystem::remove_all(host.folder, ignored);
  return 0;
}
