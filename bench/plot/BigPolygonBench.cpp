// `tarvo plot` of one plot script with one very large polygon, end to end:
// wall time and peak memory per vertex of the whole program (run as a child
// process, as a user runs it), and the parts of that run that can be taken
// alone, on the same rings: reading the script (played into calls that do
// nothing, in this process), the crossing pre-check and the triangulator (in
// a fresh process each time).
// What remains of the program's wall time is the rest outside the
// triangulator: the calls through the driver's table, the device-to-drawing
// conversion, one solid per triangle and writing the drawing.
//
//   bench_big_polygon [--tarvo PATH]... [--family star|circle|all] [--vertices N]...
//                     [--repeat N]
// With two programs (say, the tarvo of an older build first) the rows of the
// second carry its wall time and peak as ratios to the first, same run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Runs the program for this process from a small helper forked at the very
// start: a process's peak memory counts the memory of the process it was
// forked from, and this one soon holds the polygons and their triangles.
class Runner {
 public:
  Runner() {
    int requests[2], replies[2];
    if (pipe(requests) != 0 || pipe(replies) != 0) std::exit(1);
    helper_ = fork();
    if (helper_ < 0) std::exit(1);
    if (helper_ == 0) {
      close(requests[1]);
      close(replies[0]);
      Serve(requests[0], replies[1]);
      _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    requests_ = requests[1];
    replies_ = replies[0];
  }
  ~Runner() {
    close(requests_);
    close(replies_);
    int status = 0;
    waitpid(helper_, &status, 0);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The program with `args`, its output and messages discarded.
  ProgramRun Run(const std::vector<std::string>& args) {
    std::string request;
    for (const std::string& arg : args) request += arg + '\0';
    const uint64_t size = request.size();
    ProgramRun run;
    if (!WriteAll(requests_, &size, sizeof size) ||
        !WriteAll(requests_, request.data(), request.size()) ||
        !ReadAll(replies_, &run, sizeof run))
      return {};
    return run;
  }

 private:
  static bool WriteAll(int fd, const void* data, size_t count) {
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
      const ssize_t n = write(fd, bytes, count);
      if (n <= 0) return false;
      bytes += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }
  static bool ReadAll(int fd, void* data, size_t count) {
    char* bytes = static_cast<char*>(data);
    while (count > 0) {
      const ssize_t n = read(fd, bytes, count);
      if (n <= 0) return false;
      bytes += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

  static void Serve(int requests, int replies) {
    uint64_t size = 0;
    while (ReadAll(requests, &size, sizeof size)) {
      std::string request(size, '\0');
      if (!ReadAll(requests, request.data(), request.size())) return;
      std::vector<char*> argv;
      for (size_t at = 0; at < request.size(); at = request.find('\0', at) + 1)
        argv.push_back(request.data() + at);
      argv.push_back(nullptr);
      ProgramRun run;
      const Clock::time_point start = Clock::now();
      const pid_t child = fork();
      if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
      }
      int status = 0;
      rusage usage{};
      if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = Seconds(start);
        run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      if (!WriteAll(replies, &run, sizeof run)) return;
    }
  }

  pid_t helper_ = -1;
  int requests_ = -1;
  int replies_ = -1;
};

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

// Reading the script, played into calls that do nothing: this build's reader.
double ReadTime(bench::BenchHost& host, const std::string& scriptText, bool& ok) {
  hostkit::DryRunCalls calls(host.driver.session->Papers());
  std::string error;
  const Clock::time_point start = Clock::now();
  ok = plotscript::PlayScript(scriptText, "bench.plot", calls, error) && ok;
  return Seconds(start);
}

struct Parts {
  double crossing = 0;  // the crossing pre-check on the device integers
  double triangulate = 0;
  uint64_t triangles = 0;
  int ok = 0;
};

// The crossing pre-check and the triangulator on the rings that polygon
// output hands over (drawing millimetres, closed once), run in a fresh
// process as in the program: a process that has triangulated before finds
// its memory in another state.
Parts TimeParts(const std::vector<DevicePoint>& points, const DeviceMapping& map) {
  Parts parts;
  Clock::time_point start = Clock::now();
  const bool crosses =
      conversion::RingCrossesItself(points.data(), static_cast<int32_t>(points.size()));
  parts.crossing = Seconds(start);
  triangle::PolygonRings rings;
  rings.points.reserve(points.size() + 1);
  for (const DevicePoint& p : points) {
    const DrawingPoint d = map(p.x, p.y);
    rings.points.push_back({d.x, d.y});
  }
  rings.points.push_back(rings.points.front());
  rings.ringSizes.push_back(static_cast<int32_t>(rings.points.size()));
  bench::QuietStdout quiet;
  start = Clock::now();
  const bool triangulated = rings.Triangulate();
  parts.triangulate = Seconds(start);
  parts.triangles = rings.triangles.size();
  parts.ok = !crosses && triangulated;
  return parts;
}

// The child's side: --parts FAMILY N PAGE-HEIGHT FILE writes its Parts to FILE.
int PartsChild(char** argv) {
  const int n = static_cast<int>(std::strtol(argv[3], nullptr, 10));
  const DeviceMapping map{static_cast<double>(kResolution), std::strtod(argv[4], nullptr)};
  const Parts parts = TimeParts(Family(argv[2], n), map);
  std::ofstream(argv[5], std::ios::binary).write(reinterpret_cast<const char*>(&parts), sizeof parts);
  return 0;
}

Parts RunParts(Runner& runner, const std::string& self, const std::string& family, int n,
               const DeviceMapping& map, const std::filesystem::path& file) {
  char height[64];
  std::snprintf(height, sizeof height, "%.17g", map.pageHeight);
  Parts parts;
  if (!runner.Run({self, "--parts", family, std::to_string(n), height, file.string()}).ok)
    return parts;
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(&parts), sizeof parts);
  return parts;
}

int Usage(int code) {
  std::fprintf(code == 0 ? stdout : stderr,
               "usage: bench_big_polygon [--tarvo PATH]... [--family star|circle|all] "
               "[--vertices N]... [--repeat N]\n"
               "  --tarvo PATH   a program to measure, repeatable: the first is the baseline\n"
               "                 of the ratios (default: the tarvo of this build)\n"
               "  --family NAME  star (radii 1e6 and 5e5), circle (radius 1e6) or all\n"
               "  --vertices N   polygon size, repeatable (default 100000 and 1000000)\n"
               "  --repeat N     runs of each program, interleaved; medians (default 3)\n");
  return code;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--parts") == 0) return PartsChild(argv);
  Runner runner;  // first, while this process is small
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::vector<std::string> programs;
  std::vector<std::string> familyNames{"star", "circle"};
  std::vector<int> sizes;
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return Usage(0);
    if (i + 1 >= argc) return Usage(2);
    const std::string value = argv[++i];
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (arg == "--tarvo") {
      programs.push_back(value);
    } else if (arg == "--family") {
      if (value == "all") continue;
      if (value != "star" && value != "circle") return Usage(2);
      familyNames = {value};
    } else if (arg == "--vertices") {
      if (number < 5 || number > 50'000'000) return Usage(2);
      sizes.push_back(static_cast<int>(number));
    } else if (arg == "--repeat") {
      if (number < 1 || number > 100) return Usage(2);
      repeat = static_cast<int>(number);
    } else {
      return Usage(2);
    }
  }
  if (programs.empty()) programs = {TARVO_PROGRAM};
  if (sizes.empty()) sizes = {100'000, 1'000'000};

  bench::BenchHost host;
  bench::OpenBenchHost("bench_big_polygon", host);
  const DeviceMapping map{static_cast<double>(kResolution), PageHeight(host)};

  std::printf("tarvo plot of one polygon line, medians of %d runs\n", repeat);
  std::vector<double> floors;
  for (size_t p = 0; p < programs.size(); ++p) {
    // The program's own floor: a script with no drawing call.
    const std::filesystem::path empty = host.folder / "empty.plot";
    std::ofstream(empty, std::ios::binary)
        << "settings paper=9 orientation=1 resolution=25400\nstart doc=\"x\" output=\"\"\nend\n";
    const ProgramRun floor =
        runner.Run({programs[p], "plot", empty.string(), "-o", (host.folder / "e.jww").string()});
    floors.push_back(floor.peakBytes);
    std::printf("  [%zu] %s (empty plot: peak %.1f MB)\n", p, programs[p].c_str(),
                floor.peakBytes / 1e6);
  }
  std::printf("%-7s %9s %3s | %8s %8s %9s %9s | %6s %6s | %7s %7s %7s %7s | %7s\n", "family",
              "vertices", "run", "wall s", "us/vert", "peak B/v", "above B/v", "wall", "peak",
              "read", "cross", "triang", "rest", "outside");
  for (const std::string& family : familyNames) {
    for (int n : sizes) {
      const std::vector<DevicePoint> points = Family(family, n);
      const std::string text = Script(points);
      const std::filesystem::path scriptPath = host.folder / (family + ".plot");
      const std::filesystem::path outputPath = host.folder / (family + ".jww");
      std::ofstream(scriptPath, std::ios::binary) << text;
      std::vector<std::vector<double>> walls(programs.size()), peaks(programs.size());
      std::vector<double> reads, crossings, triangulations;
      bool ran = true, ok = true;
      uint64_t triangles = 0;
      for (int r = 0; r < repeat; ++r) {
        for (size_t p = 0; p < programs.size(); ++p) {
          const ProgramRun run =
              runner.Run({programs[p], "plot", scriptPath.string(), "-o", outputPath.string()});
          std::filesystem::remove(outputPath);  // each run writes a new file
          ran = ran && run.ok;
          walls[p].push_back(run.seconds);
          peaks[p].push_back(run.peakBytes);
        }
        const Parts parts = RunParts(runner, self, family, n, map, host.folder / "parts");
        ok = ok && parts.ok != 0;
        triangles = parts.triangles;
        crossings.push_back(parts.crossing);
        triangulations.push_back(parts.triangulate);
        reads.push_back(ReadTime(host, text, ok));
      }
      if (!ran || !ok || triangles != static_cast<uint64_t>(n) - 2) {
        std::printf("%-7s %9d | failed (program %s, %llu triangles)\n", family.c_str(), n,
                    ran ? "ran" : "failed", static_cast<unsigned long long>(triangles));
        continue;
      }
      const double read = 2 * Median(reads);  // a dry run checks every line first
      const double crossing = Median(crossings);
      const double triangulate = Median(triangulations);
      const double baseWall = Median(walls[0]), basePeak = Median(peaks[0]);
      for (size_t p = 0; p < programs.size(); ++p) {
        const double wall = Median(walls[p]), peak = Median(peaks[p]);
        const double rest = wall - read - crossing - triangulate;
        std::printf(
            "%-7s %9d [%zu] | %8.3f %8.3f %9.1f %9.1f | %6.3f %6.3f | %6.1f%% %6.1f%% %6.1f%% "
            "%6.1f%% | %6.1f%%\n",
            family.c_str(), n, p, wall, wall * 1e6 / n, peak / n, (peak - floors[p]) / n,
            wall / baseWall,
            peak / basePeak, 100 * read / wall, 100 * crossing / wall, 100 * triangulate / wall,
            100 * rest / wall, 100 * (wall - triangulate) / wall);
      }
    }
  }
  std::printf(
      "above: peak above the program's empty plot; wall, peak: ratios to [0];\n"
      "read: this build's reader, the script read twice (a dry run, then the play);\n"
      "cross: the crossing pre-check; triang: the triangulator alone, on the same rings\n"
      "(both in a fresh process of this build, interleaved with the runs);\n"
      "rest: the driver's calls, conversion, solids, writing; outside: all but triang\n");
  std::error_code ignored;
  std::filesystem::remove_all(host.folder, ignored);
  return 0;
}
