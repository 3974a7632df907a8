// Polygons of more than four points: one solid per triangle, or, when the
// triangulator gives up, the scan-line trapezoids of the polygon's ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/conversion/DrawingHarness.h"
#include "tests/conversion/RegionArea.h"
#include "tests/conversion/ScanLineReference.h"
#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/FaultSeams.h"
#include "triangle/MeshCheck.h"

namespace tarvo::testing {
namespace {

DrawingPoint Mm(double x, double y) { return {x * (-25.4) / 2540, (29700.0 - y) * (-25.4) / 2540}; }

// Every solid carries pen colour 10: the file then holds its own colour.
jww::EntityAttributes FillAttributes(jww::EntityAttributes current) {
  current.penColour = jww::kSolidOwnColour;
  return current;
}

double SolidArea(const jww::CDataSolid& s) {
  const double x[4] = {s.p1X, s.p2X, s.p3X, s.p4X}, y[4] = {s.p1Y, s.p2Y, s.p3Y, s.p4Y};
  double twice = 0;
  for (int i = 0; i < 4; ++i) twice += x[i] * y[(i + 1) % 4] - y[i] * x[(i + 1) % 4];
  return 0.5 * std::fabs(twice);
}

// Even-odd area of one ring, slab by slab (the width at a slab's middle
// times its height is exact for straight edges).
double EvenOddArea(const std::vector<DevicePoint>& ring) {
  std::vector<double> ys;
  for (const DevicePoint& p : ring) ys.push_back(p.y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  double area = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const double m = (ys[i] + ys[i + 1]) / 2;
    std::vector<double> xs;
    for (size_t k = 0; k < ring.size(); ++k) {
      const DevicePoint a = ring[k], b = ring[(k + 1) % ring.size()];
      if ((a.y < m) != (b.y < m)) xs.push_back(a.x + (b.x - a.x) * (m - a.y) / double(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) area += (xs[k + 1] - xs[k]) * (ys[i + 1] - ys[i]);
  }
  return area * 0.01 * 0.01;  // device units of 0.01 mm
}

class PolygonTriangulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Start();
    session.Pen(Rgb(0, 0, 255), 500);
    session.Brush(Rgb(1, 2, 3));
  }
  const std::vector<jww::CDataSolid>& Solids() { return session.document().entities.solids; }
  DrawingSession session;
};

TEST_F(PolygonTriangulationTest, FivePointsGoToTheTriangulatorEvenWhenConvex) {
  const std::vector<DevicePoint> pentagon = {{0, 0}, {400, 0}, {500, 300}, {200, 500}, {-100, 300}};
  session.Polygon(pentagon);
  ASSERT_EQ(Solids().size(), 3u);
  double area = 0;
  for (const jww::CDataSolid& s : Solids()) {
    // (Pa, Pa, Pb, Pc) with the current attributes and pen colour 10.
    EXPECT_EQ(s.p1X, s.p2X);
    EXPECT_EQ(s.p1Y, s.p2Y);
    EXPECT_EQ(s.attributes, FillAttributes(session.job().attributes));
    EXPECT_EQ(s.colour, session.job().currentColour);
    // Every corner is one of the polygon's points, mapped.
    for (const auto& [x, y] : {std::pair{s.p1X, s.p1Y}, {s.p3X, s.p3Y}, {s.p4X, s.p4Y}}) {
      bool found = false;
      for (const DevicePoint& p : pentagon) found |= Mm(p.x, p.y) == DrawingPoint{x, y};
      EXPECT_TRUE(found);
    }
    const double twice = (s.p3X - s.p1X) * (s.p4Y - s.p1Y) - (s.p3Y - s.p1Y) * (s.p4X - s.p1X);
    EXPECT_GT(twice, 0);  // counter-clockwise in the drawing
    area += SolidArea(s);
  }
  EXPECT_NEAR(area, EvenOddArea(pentagon), 1e-12);
}

TEST_F(PolygonTriangulationTest, ARepeatedFirstPointIsNotAddedAgain) {
  const std::vector<DevicePoint> open = {{0, 0}, {400, 0}, {500, 300}, {200, 500}, {-100, 300}};
  std::vector<DevicePoint> closed = open;
  closed.push_back(open.front());
  session.Polygon(open);
  session.Polygon(closed);
  ASSERT_EQ(Solids().size(), 6u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Solids()[i], Solids()[i + 3]);
}

TEST_F(PolygonTriangulationTest, LargePolygonsAreCoveredExactly) {
  namespace families = triangle::families;
  for (const char* name : {"spiky", "comb", "spiral"}) {
    for (const families::Family& f : families::AllFamilies()) {
      if (std::string(f.name) != name) continue;
      const families::DevicePolygon polygon = f.make(600);
      std::vector<DevicePoint> ring;
      for (const auto& p : polygon.front()) {
        ring.push_back({static_cast<int32_t>(p.x / 100), static_cast<int32_t>(p.y / 100)});
      }
      DrawingSession s;
      s.Start();
      s.Polygon(ring);
      const auto& solids = s.document().entities.solids;
      EXPECT_EQ(solids.size(), ring.size() - 2) << name;
      double area = 0;
      for (const auto& solid : solids) area += SolidArea(solid);
      EXPECT_NEAR(area, EvenOddArea(ring), 1e-9 * area) << name;
    }
  }
}

// The document takes one solid per triangle in one allocation of that size,
// and never more room than the limits let in: a fill past a limit stops
// without first reserving memory for all of it.
TEST_F(PolygonTriangulationTest, SolidsAreReservedOnceWithinTheLimits) {
  const triangle::families::DevicePolygon star = triangle::families::Star(600);
  std::vector<DevicePoint> ring;
  for (const auto& p : star.front())
    ring.push_back({static_cast<int32_t>(p.x / 100), static_cast<int32_t>(p.y / 100)});
  ASSERT_EQ(session.Polygon(ring), 1);
  EXPECT_EQ(Solids().size(), 598u);
  EXPECT_EQ(Solids().capacity(), 598u);

  struct Case {
    const char* what;
    uint64_t entities;
    uint64_t bytes;
    size_t capacity;  // of the solids after asking for a million
  };
  const uint64_t solidBytes = sizeof(jww::CDataSolid) + sizeof(jww::DrawOrderEntry);
  const uint64_t lineBytes = sizeof(jww::CDataSen) + sizeof(jww::DrawOrderEntry);
  const uint64_t bytes = DocumentLimits{}.bytes;
  const Case cases[] = {
      {"room for all", kDefaultMaxEntities, bytes, 1000000},
      {"entity limit", 50, bytes, 49},  // the line counts
      {"memory limit", kDefaultMaxEntities, lineBytes + 40 * solidBytes + 5, 40},
      {"no room left", 1, bytes, 0},
  };
  for (const Case& c : cases) {
    DrawingSession s;
    s.Start();
    s.Pen(Rgb(0, 0, 255), 500);
    s.Polyline({{0, 0}, {10, 10}});
    ASSERT_EQ(s.document().entities.lines.size(), 1u) << c.what;
    s.job().limits = {c.entities, c.bytes};
    conversion::ReserveRecords<jww::CDataSolid>(s.job(), 1000000);
    EXPECT_EQ(s.document().entities.solids.capacity(), c.capacity) << c.what;
  }
}

// Rings that cross or overlap themselves go to the scan lines of their own
// ring by the host's rule without reaching the triangulator; where only the
// hgrid route gives up, the constrained Delaunay route triangulates the
// ring.
TEST_F(PolygonTriangulationTest, CrossingOrFailedRingsGoToScanLines) {
  struct Case {
    const char* what;
    std::vector<DevicePoint> ring;
    int32_t fillMode;
    int64_t failAllocation;  // 0: none
    const char* report;      // null: the triangulator is not called
  };
  const std::vector<DevicePoint> hexagon = {{0, 0},     {400, 0}, {600, 300},
                                            {400, 600}, {0, 600}, {-200, 300}};
  const std::vector<DevicePoint> crossing = {{3, 0}, {7, 2}, {2, 4}, {5, 1}, {3, 3}};
  const Case cases[] = {
      {"crossing edges, even-odd", crossing, 1, 0, nullptr},
      {"crossing edges, winding", crossing, 2, 0, nullptr},
      // All points on one line: the edges overlap.
      {"collinear ring", {{0, 0}, {100, 0}, {300, 0}, {200, 0}, {400, 0}}, 1, 0, nullptr},
      {"allocation failure, box", hexagon, 1, 3,
       "MEM: allocation error: 'pnd3 = MGNEW HGrdPnt( vmax)'"},
      {"allocation failure, cavity", hexagon, 1, 9,
       "MEM: allocation error: 'psg = MGNEW HFroSeg()'"},
  };
  for (const Case& c : cases) {
    DrawingSession s;
    s.Start();
    s.FillMode(c.fillMode);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    {
      // Diagnostic files go only to the folder that TARVO_TRIANGLE_DIAGNOSTICS
      // names; should one stray into the current folder, it lands in a
      // scratch folder, not in the checkout.
      const triangle::testing::ScratchDirectory scratch;
      ScopedFault refuse(triangle::AllocationFaults(), c.failAllocation);
      s.Polygon(c.ring);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const std::string progress = ::testing::internal::GetCapturedStdout();
    const std::string report = ::testing::internal::GetCapturedStderr();
    const auto& solids = s.document().entities.solids;
    if (c.report != nullptr) {
      EXPECT_NE(report.find(c.report), std::string::npos) << c.what << ": " << report;
      EXPECT_EQ(solids.size(), c.ring.size() - 2) << c.what;
      double area = 0;
      for (const auto& solid : solids) area += SolidArea(solid);
      EXPECT_NEAR(area, EvenOddArea(c.ring), 1e-12) << c.what;
      continue;
    }
    EXPECT_EQ(progress, "") << c.what;
    EXPECT_EQ(report, "") << c.what;
    const auto expected = ReferenceScanLine({{c.ring, true}}, c.fillMode == 2);
    ASSERT_EQ(solids.size(), expected.size()) << c.what;
    double area = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const RefTrapezoid& t = expected[i];
      const DrawingPoint p[4] = {Mm(t.x[0], t.y[0]), Mm(t.x[1], t.y[1]), Mm(t.x[2], t.y[2]),
                                 Mm(t.x[3], t.y[3])};
      EXPECT_EQ(solids[i],
                jww::CDataSolid(FillAttributes(s.job().attributes), p[0].x, p[0].y, p[1].x, p[1].y,
                                p[2].x, p[2].y, p[3].x, p[3].y, s.job().currentColour))
          << c.what;
      area += SolidArea(solids[i]);
    }
    const double region = RegionArea({c.ring}, c.fillMode == 2) * 1e-4;
    EXPECT_NEAR(area, region, 1e-12) << c.what;
    if (region > 0) {
      EXPECT_FALSE(solids.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace tarvo::testing
