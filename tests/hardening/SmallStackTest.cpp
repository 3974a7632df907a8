// Host threads often have 1 MB of stack. Polygons of 100,000 vertices of
// every family, through the triangulator and through the driver's polygon
// and path-fill entries, run on such a thread without overflowing it: no
// phase may recurse as deep as the input is long.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jww/Document.h"
#include "tests/hardening/HostPlot.h"
#include "tests/triangle/PolygonFamilies.h"
#include "triangle/PolygonRings.h"

namespace tarvo::hardening {
namespace {

constexpr size_t kHostStack = 1 << 20;

/// 100,000 vertices with TARVO_LONG_TESTS=1; by default 10,000, as deep as
/// a recursion per vertex can go on 1 MB, and fast enough for the sanitizer
/// build (the collinear family costs the triangulator time quadratic in n).
bool LongRun() {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  return value != nullptr && *value != '\0' && *value != '0';
}
int Vertices() { return LongRun() ? 100000 : 10000; }

/// The path fill cuts the polygon at every vertex level, so the families of
/// spikes around a centre become about n * n / 27 trapezoids (3.6 million
/// for a star of 10,000): for them a tenth of the vertices, through the
/// polygon entry as well, which falls back to that fill where the
/// triangulator gives up (the star of 100,000).
int DriverVertices(const triangle::families::Family& family) {
  const std::string name = family.name;
  const bool radial = name == "star" || name == "spiky" || name == "random";
  return radial ? Vertices() / 10 : Vertices();
}

/// Runs the body on a new thread with a stack of the given size and waits.
void OnThreadWithStack(size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)),
            0);
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
}

class SmallStack : public ::testing::TestWithParam<triangle::families::Family> {};

TEST_P(SmallStack, TriangulatorRunsWithoutOverflow) {
  const triangle::families::DevicePolygon polygon = GetParam().make(Vertices());
  triangle::PolygonRings rings = triangle::families::ToRings(polygon);
  size_t vertices = 0;
  for (const auto& ring : polygon) vertices += ring.size();
  // A triangulator that gives up leaves its diagnostic files in the current
  // folder: that is the scratch folder here.
  testing::TempFolder scratch{"tarvo-hardening"};
  const std::filesystem::path oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  bool ok = false;
  OnThreadWithStack(kHostStack, [&] { ok = rings.Triangulate(); });
  std::filesystem::current_path(oldFolder);
  // Giving up is the triangulator's reported failure (the driver then fills
  // the polygon by scan lines); what must not happen is a crash.
  if (!ok) {
    RecordProperty("triangulator", "gave up");
    std::fprintf(stderr, "note: the triangulator gave up on %s of %d vertices\n", GetParam().name,
                 Vertices());
    EXPECT_TRUE(rings.triangles.empty());
    return;
  }
  // A simple polygon of n vertices has n - 2 triangles, each hole adds two.
  EXPECT_EQ(rings.triangles.size(), vertices - 2 + 2 * (polygon.size() - 1));
}

/// The outer ring of the family's polygon of n vertices, in device units.
std::vector<DevicePoint> Outline(const triangle::families::Family& family, int n) {
  const triangle::families::DevicePolygon polygon = family.make(n);
  std::vector<DevicePoint> outline;
  for (const auto& p : polygon.front()) {
    outline.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
  }
  return outline;
}

/// Area in square millimetres at the default 2540 dots per inch.
double AreaMm2(const std::vector<DevicePoint>& outline) {
  double twice = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const DevicePoint& a = outline[i];
    const DevicePoint& b = outline[(i + 1) % outline.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  const double mmPerUnit = 25.4 / 2540;
  return std::fabs(twice) / 2 * mmPerUnit * mmPerUnit;
}

double CoveredMm2(const jww::JwwDocument& document) {
  double covered = 0;
  for (const jww::CDataSolid& q : document.entities.solids) {
    covered += std::fabs((q.p1X * q.p2Y - q.p2X * q.p1Y) + (q.p2X * q.p3Y - q.p3X * q.p2Y) +
                         (q.p3X * q.p4Y - q.p4X * q.p3Y) + (q.p4X * q.p1Y - q.p1X * q.p4Y)) /
               2;
  }
  return covered;
}

TEST_P(SmallStack, DriverFillsTheOutlineAsPolygonAndAsPath) {
  testing::TemporaryHome home;
  testing::TempFolder scratch{"tarvo-hardening"};
  // Diagnostic files of a triangulator that gives up stay in the scratch folder.
  const std::filesystem::path oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  struct Back {
    std::filesystem::path folder;
    ~Back() { std::filesystem::current_path(folder); }
  } back{oldFolder};
  HostPlot plot;
  ASSERT_TRUE(plot.Created());
  // One document each: the polygon entry, a path filled by even-odd and by winding.
  for (int fill = 0; fill < 3; ++fill) {
    SCOPED_TRACE(fill == 0 ? "polygon" : fill == 1 ? "path, even-odd" : "path, winding");
    const std::vector<DevicePoint> outline =
        Outline(GetParam(), DriverVertices(GetParam()));
    ASSERT_TRUE(plot.Install());
    const std::string path = scratch / ("big" + std::to_string(fill) + ".jww");
    int32_t started = 0, ended = 0;
    OnThreadWithStack(kHostStack, [&] {
      started = plot.Start(path);
      if (fill == 0) {
        plot.Polygon(outline);
      } else {
        plot.FilledPath(outline, fill);
      }
      ended = plot.End();
    });
    ASSERT_EQ(started, 1);
    ASSERT_EQ(ended, 1);
    jww::JwwDocument document;
    std::string error;
    ASSERT_TRUE(DecodeFile(path, document, error)) << error;
    // The solids cover the outline once, whatever way they were made.
    const double expected = AreaMm2(outline);
    EXPECT_NEAR(CoveredMm2(document), expected, expected * 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, SmallStack,
                         ::testing::ValuesIn(triangle::families::AllFamilies()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::hardening
