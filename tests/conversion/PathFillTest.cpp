// The fill-path callback: trapezoids by scan lines, even-odd or nonzero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "conversion/ScanLine.h"
#include "tests/conversion/DrawingHarness.h"
#include "tests/conversion/RegionArea.h"
#include "tests/conversion/ScanLineReference.h"
#include "tests/triangle/PolygonFamilies.h"
#include "triangle/MeshCheck.h"

namespace tarvo::testing {
namespace {

DrawingPoint Mm(double x, double y) { return {x * (-25.4) / 2540, (29700.0 - y) * (-25.4) / 2540}; }

// Every solid carries pen colour 10: the file then holds its own colour.
jww::EntityAttributes FillAttributes(jww::EntityAttributes current) {
  current.penColour = jww::kSolidOwnColour;
  return current;
}

double QuadArea(const jww::CDataSolid& s) {
  const double x[4] = {s.p1X, s.p2X, s.p3X, s.p4X}, y[4] = {s.p1Y, s.p2Y, s.p3Y, s.p4Y};
  double twice = 0;
  for (int i = 0; i < 4; ++i) twice += x[i] * y[(i + 1) % 4] - y[i] * x[(i + 1) % 4];
  return 0.5 * std::fabs(twice);
}

class PathFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Start();
    session.Pen(Rgb(0, 0, 255), 500);
    session.Brush(Rgb(10, 20, 30));
  }
  // Records the figures as polygons of a path and fills it.
  const std::vector<jww::CDataSolid>& Fill(const std::vector<RefFigure>& figures) {
    session.BeginPath();
    for (const RefFigure& f : figures) session.Polygon(f.points);
    session.EndPath();
    EXPECT_EQ(session.FillPath(), 1);
    return session.document().entities.solids;
  }
  jww::CDataSolid Solid(const RefTrapezoid& t) {
    const DrawingPoint p[4] = {Mm(t.x[0], t.y[0]), Mm(t.x[1], t.y[1]), Mm(t.x[2], t.y[2]),
                               Mm(t.x[3], t.y[3])};
    return jww::CDataSolid(FillAttributes(session.job().attributes), p[0].x, p[0].y, p[1].x, p[1].y,
                           p[2].x, p[2].y, p[3].x, p[3].y, session.job().currentColour);
  }
  DrawingSession session;
};

TEST_F(PathFillTest, RectangleIsOneTrapezoid) {
  const auto& solids = Fill({{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}});
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids[0], Solid({{0, 0, 100, 100}, {0, 50, 50, 0}}));
  EXPECT_EQ(solids[0].attributes.penColour, jww::kSolidOwnColour);
  EXPECT_EQ(solids[0].colour, Rgb(0, 0, 255));       // the pen's: the brush came outside a bracket
  EXPECT_EQ(session.job().path.figures.size(), 1u);  // the path stays
  session.FillPath();
  EXPECT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[1], solids[0]);
}

TEST_F(PathFillTest, TwoPointFiguresMakeNothing) {
  session.BeginPath();
  session.Polyline({{0, 0}, {100, 100}});
  session.Polyline({{100, 0}, {0, 100}});
  session.EndPath();
  session.FillPath();
  EXPECT_TRUE(session.document().entities.solids.empty());
}

TEST_F(PathFillTest, NestedSquaresByEvenOddAndByWinding) {
  const std::vector<RefFigure> squares = {{{{0, 0}, {300, 0}, {300, 300}, {0, 300}}},
                                          {{{100, 100}, {200, 100}, {200, 200}, {100, 200}}}};
  struct Case {
    int32_t fillMode;
    size_t solids;
    double area;  // mm^2: 3 x 3 mm square, 1 x 1 mm inner
  };
  for (const Case c : {Case{1, 4, 8.0}, Case{2, 3, 9.0}}) {
    DrawingSession other;
    other.Start();
    other.FillMode(c.fillMode);
    other.BeginPath();
    for (const RefFigure& f : squares) other.Polygon(f.points);
    other.EndPath();
    other.FillPath();
    const auto& solids = other.document().entities.solids;
    EXPECT_EQ(solids.size(), c.solids) << c.fillMode;
    double area = 0;
    for (const auto& s : solids) area += QuadArea(s);
    EXPECT_NEAR(area, c.area, 1e-9) << c.fillMode;
  }
}

TEST_F(PathFillTest, WideFiguresAreCutInVerticalSlabs) {
  // First and last point far apart horizontally: x and y change places.
  const auto& solids = Fill({{{{0, 0}, {0, 50}, {400, 60}, {400, 0}}}});
  ASSERT_FALSE(solids.empty());
  const auto expected = ReferenceScanLine({{{{0, 0}, {0, 50}, {400, 60}, {400, 0}}}}, false);
  ASSERT_EQ(expected.size(), solids.size());
  // Slabs at x = 0 and x = 400: one trapezoid with vertical sides.
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids[0], Solid(expected[0]));
  // Each level is a device x: corners 1 and 4 at x = 0, corners 2 and 3 at 400.
  EXPECT_EQ(solids[0].p1X, solids[0].p4X);
  EXPECT_EQ(solids[0].p2X, solids[0].p3X);
  EXPECT_EQ(solids[0].p2X, Mm(400, 0).x);
}

// Figures that cross or touch themselves: the trapezoids cover exactly the
// region of the rule, once each, where one trapezoid per pair of edges in a
// slab would twist across each crossing.
TEST_F(PathFillTest, CrossingFiguresCoverExactlyTheirRegion) {
  for (const CrossingRing& ring : CrossingRings()) {
    for (const bool nonzero : {false, true}) {
      DrawingSession s;
      s.Start();
      s.FillMode(nonzero ? 2 : 1);
      s.BeginPath();
      s.Polygon(ring.points);
      s.EndPath();
      s.FillPath();
      const double expected = RegionArea({ring.points}, nonzero) * 1e-4;  // mm^2
      double area = 0;
      for (const auto& solid : s.document().entities.solids) {
        const double a = QuadArea(solid);
        area += a;
        if (a < 1e-12) continue;
        // The centre, back in device units.
        const double cx = -100 * (solid.p1X + solid.p2X + solid.p3X + solid.p4X) / 4;
        const double cy = 29700 + 100 * (solid.p1Y + solid.p2Y + solid.p3Y + solid.p4Y) / 4;
        EXPECT_TRUE(InRegion({ring.points}, nonzero, cx, cy))
            << ring.name << (nonzero ? " nonzero" : " even-odd") << " at " << cx << ", " << cy;
      }
      EXPECT_NEAR(area, expected, 1e-9 * expected)
          << ring.name << (nonzero ? " nonzero" : " even-odd");
    }
  }
}

// Random paths on a coarse grid (shared edges, repeated figures, crossings,
// equal crossings in a slab) against the plain form of the fill: the same
// trapezoids while their count stays within the budget, else the same area.
TEST_F(PathFillTest, SameTrapezoidsAsThePlainForm) {
  triangle::families::Random random(3);
  int merged = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const bool winding = trial % 2 == 1;
    DrawingSession s;
    s.Start();
    s.FillMode(winding ? 2 : 1);
    std::vector<RefFigure> figures;
    const int count = 1 + static_cast<int>(random.Next() % 4);
    for (int k = 0; k < count; ++k) {
      RefFigure f;
      if (k > 0 && random.Next() % 4 == 0) {
        f = figures[random.Next() % figures.size()];  // the same figure again
      } else {
        const int n = 3 + static_cast<int>(random.Next() % 6);
        for (int i = 0; i < n; ++i) {
          f.points.push_back({static_cast<int32_t>(random.Next() % 8) * 25,
                              static_cast<int32_t>(random.Next() % 8) * 25});
        }
      }
      figures.push_back(f);
    }
    s.BeginPath();
    for (const RefFigure& f : figures) s.Polygon(f.points);
    s.EndPath();
    s.FillPath();
    // A figure the path refused (two equal points only) is not in it.
    std::vector<RefFigure> recorded;
    size_t edges = 0;
    for (const PathFigure* f : s.job().path.figures) {
      recorded.push_back({std::vector<DevicePoint>(f->points, f->points + f->count), true});
      if (f->count >= 3) edges += static_cast<size_t>(f->count);
    }
    uint64_t bound = 0;
    const auto expected = ReferenceScanLine(recorded, winding, &bound);
    const auto& solids = s.document().entities.solids;
    if (bound > conversion::scanline::SlabBudget(edges)) {
      ++merged;
      double want = 0, got = 0;
      for (const RefTrapezoid& t : expected) {
        want += QuadArea(Solid(t));
      }
      for (const auto& solid : solids) got += QuadArea(solid);
      EXPECT_NEAR(got, want, 1e-9 * want) << "trial " << trial;

      continue;
    }
    ASSERT_EQ(solids.size(), expected.size()) << "trial " << trial;
    for (size_t i = 0; i < expected.size(); ++i) {
      const DrawingPoint p[4] = {
          Mm(expected[i].x[0], expected[i].y[0]), Mm(expected[i].x[1], expected[i].y[1]),
          Mm(expected[i].x[2], expected[i].y[2]), Mm(expected[i].x[3], expected[i].y[3])};
      const jww::CDataSolid want(FillAttributes(s.job().attributes), p[0].x, p[0].y, p[1].x, p[1].y,
                                 p[2].x, p[2].y, p[3].x, p[3].y, s.job().currentColour);
      ASSERT_EQ(solids[i], want) << "trial " << trial << " solid " << i;
    }
  }
  // Both forms are met: most paths stay within the budget, crossing-heavy
  // ones pass it.
  EXPECT_GT(merged, 0);
  EXPECT_LT(merged, 200);
}

// Trapezoids of generated polygons cover their even-odd area, and only it.
TEST_F(PathFillTest, TrapezoidsCoverTheEvenOddRegion) {
  namespace families = triangle::families;
  for (const families::Family& f : families::AllFamilies()) {
    const families::DevicePolygon polygon = f.make(400);
    DrawingSession s;
    s.Start();
    s.BeginPath();
    triangle::PolygonRings rings;
    for (const auto& ring : polygon) {
      std::vector<DevicePoint> pts;
      for (const auto& p : ring) {
        pts.push_back({static_cast<int32_t>(p.x / 100), static_cast<int32_t>(p.y / 100)});
        const DrawingPoint d = Mm(pts.back().x, pts.back().y);
        rings.points.push_back({d.x, d.y});
      }
      rings.points.push_back(rings.points[rings.points.size() - pts.size()]);
      rings.ringSizes.push_back(static_cast<int32_t>(pts.size() + 1));
      s.Polygon(pts);
    }
    s.EndPath();
    s.FillPath();
    double area = 0;
    for (const auto& solid : s.document().entities.solids) {
      area += QuadArea(solid);
      const triangle::Vect2D centre((solid.p1X + solid.p2X + solid.p3X + solid.p4X) / 4,
                                    (solid.p1Y + solid.p2Y + solid.p3Y + solid.p4Y) / 4);
      EXPECT_TRUE(triangle::check::InsideEvenOdd(rings, centre)) << f.name;
    }
    const double expected = triangle::check::EvenOddArea(rings);
    EXPECT_NEAR(area, expected, 1e-9 * expected) << f.name;
  }
}

}  // namespace
}  // namespace tarvo::testing
