// Polygons of more than four points whose ring crosses or overlaps itself:
// no triangulation of such a ring exists, so they are filled by the scan
// lines of their ring with the host's rule, and the solids cover exactly that
// region, each point once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "conversion/PolygonOutput.h"
#include "tests/conversion/DrawingHarness.h"
#include "tests/conversion/RegionArea.h"
#include "tests/triangle/PolygonFamilies.h"

namespace tarvo::testing {
namespace {

double SolidArea(const jww::CDataSolid& s) {
  const double x[4] = {s.p1X, s.p2X, s.p3X, s.p4X}, y[4] = {s.p1Y, s.p2Y, s.p3Y, s.p4Y};
  double twice = 0;
  for (int i = 0; i < 4; ++i) twice += x[i] * y[(i + 1) % 4] - y[i] * x[(i + 1) % 4];
  return 0.5 * std::fabs(twice);
}

struct Plotted {
  std::vector<jww::CDataSolid> solids;
  std::string progress;  // the triangulator's lines, if it ran
};

Plotted PlotPolygon(const DeviceRing& ring, int32_t fillMode) {
  DrawingSession s;
  s.Start();
  s.FillMode(fillMode);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  s.Polygon(ring);
  std::fflush(stdout);
  Plotted out;
  out.progress = ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  out.solids = s.document().entities.solids;
  return out;
}

// The solids' area against the region's, and every solid of some area inside
// the region (its centre, back in device units at 2540 dpi on an A4 page).
void ExpectCovers(const Plotted& plotted, const DeviceRing& ring, bool nonzero,
                  const std::string& what) {
  const double expected = RegionArea({ring}, nonzero) * 1e-4;  // mm^2
  double area = 0;
  int outside = 0;
  for (const jww::CDataSolid& solid : plotted.solids) {
    const double a = SolidArea(solid);
    area += a;
    if (a < 1e-9 * expected) continue;
    const double cx = -100 * (solid.p1X + solid.p2X + solid.p3X + solid.p4X) / 4;
    const double cy = 29700 + 100 * (solid.p1Y + solid.p2Y + solid.p3Y + solid.p4Y) / 4;
    if (!InRegion({ring}, nonzero, cx, cy)) ++outside;
  }
  EXPECT_NEAR(area, expected, 1e-9 * expected) << what;
  EXPECT_EQ(outside, 0) << what;
}

TEST(CrossingPolygon, SmallRingsCoverExactlyTheirRegion) {
  for (const CrossingRing& ring : CrossingRings()) {
    EXPECT_EQ(
        conversion::RingCrossesItself(ring.points.data(), static_cast<int32_t>(ring.points.size())),
        ring.crosses)
        << ring.name;
    for (const int32_t fillMode : {1, 2}) {
      const std::string what =
          std::string(ring.name) + (fillMode == 2 ? ", winding" : ", even-odd");
      const Plotted plotted = PlotPolygon(ring.points, fillMode);
      if (ring.crosses) {
        EXPECT_EQ(plotted.progress, "") << what << ": never the triangulator";
        ExpectCovers(plotted, ring.points, fillMode == 2, what);
      } else {
        // Touching at a vertex only: triangulated, and the region the same
        // by either rule.
        EXPECT_NE(plotted.progress, "") << what;
        ExpectCovers(plotted, ring.points, false, what);
      }
    }
  }
}

TEST(CrossingPolygon, ARepeatedClosingPointIsNoCrossing) {
  const DeviceRing closed = {{0, 0}, {400, 0}, {500, 300}, {200, 500}, {-100, 300}, {0, 0}};
  EXPECT_FALSE(conversion::RingCrossesItself(closed.data(), static_cast<int32_t>(closed.size())));
  const Plotted plotted = PlotPolygon(closed, 1);
  EXPECT_EQ(plotted.solids.size(), 3u);
}

// A square whose last edges cut back out through it: 7/3 mm^2 by even-odd.
TEST(CrossingPolygon, TheSquareCutBackHasItsEvenOddArea) {
  const DeviceRing ring = {{0, 0}, {200, 0}, {200, 200}, {0, 200}, {100, 100}, {300, 100}};
  const Plotted plotted = PlotPolygon(ring, 1);
  double area = 0;
  for (const jww::CDataSolid& solid : plotted.solids) area += SolidArea(solid);
  EXPECT_NEAR(area, 7.0 / 3.0, 1e-9 * 7.0 / 3.0);
}

// Seeded random rings of 5 to 2,000 vertices with many crossings, by both
// rules, against the region computed independently.
TEST(CrossingPolygon, RandomRingsCoverTheirRegion) {
  triangle::families::Random random(2027);
  int trial = 0, crossing = 0;
  for (const int n : {5, 6, 7, 9, 13, 21, 40, 90, 200, 500, 2000}) {
    for (int round = 0; round < (n <= 40 ? 12 : 2); ++round, ++trial) {
      DeviceRing ring;
      if (n <= 200) {
        // Points anywhere in a box: edges cross all over.
        for (int i = 0; i < n; ++i) {
          ring.push_back({static_cast<int32_t>(random.Next() % 20000),
                          static_cast<int32_t>(random.Next() % 20000)});
        }
      } else {
        // A star of random radii with one point in ten moved two places on:
        // crossings along the whole outline.
        for (int i = 0; i < n; ++i) {
          const double a = 2 * triangle::families::kPi * i / n;
          const double r = 10000 * (0.3 + 0.7 * random.Unit());
          ring.push_back({static_cast<int32_t>(std::lround(15000 + r * std::cos(a))),
                          static_cast<int32_t>(std::lround(15000 + r * std::sin(a)))});
        }
        for (int i = 0; i + 2 < n; i += 10) std::swap(ring[i], ring[i + 2]);
      }
      const bool nonzero = trial % 2 == 1;
      const std::string what = "n " + std::to_string(n) + " trial " + std::to_string(trial);
      const bool crosses =
          conversion::RingCrossesItself(ring.data(), static_cast<int32_t>(ring.size()));
      crossing += crosses ? 1 : 0;
      const Plotted plotted = PlotPolygon(ring, nonzero ? 2 : 1);
      // A small ring may come out simple: triangulated, and the same region
      // by either rule.
      EXPECT_EQ(plotted.progress == "", crosses) << what;
      ExpectCovers(plotted, ring, crosses && nonzero, what);
    }
  }
  EXPECT_GT(crossing, trial * 3 / 4);
}

}  // namespace
}  // namespace tarvo::testing
