// The constrained Delaunay route: the families, the sample files and small
// degenerate rings give a valid triangulation of the even-odd region that is
// constrained Delaunay by the exact test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/MeshCheck.h"
#include "triangle/RingCrossing.h"

namespace tarvo::triangle {
namespace {

testing::Outcome RunRobust(PolygonRings& rings) {
  return testing::RunCapturedWith([&] { return TriangulateRobust(rings); });
}

size_t ExpectedTriangles(const families::DevicePolygon& polygon) {
  size_t vertices = 0;
  for (const auto& ring : polygon) vertices += ring.size();
  return vertices - 2 + 2 * (polygon.size() - 1);
}

TEST(RobustRouteTest, FamiliesInBothDirections) {
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {12, 100, 1000, 3000}) {
      for (bool reversed : {false, true}) {
        families::DevicePolygon polygon = f.make(n);
        if (reversed) {
          for (auto& ring : polygon) std::reverse(ring.begin(), ring.end());
        }
        const std::string what = std::string(f.name) + " " + std::to_string(n) +
                                 (reversed ? " cw" : " ccw");
        PolygonRings rings = families::ToRings(polygon);
        const testing::Outcome o = RunRobust(rings);
        ASSERT_TRUE(o.ok) << what << ": " << o.err;
        EXPECT_EQ(check::CheckTriangulation(rings), "") << what;
        EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "") << what;
        EXPECT_EQ(rings.triangles.size(), ExpectedTriangles(polygon)) << what;
      }
    }
  }
}

TEST(RobustRouteTest, SampleFilesOfTheCorpus) {
  for (const char* name : {"circle_1000", "star_1000", "spiky_1000", "comb_1000", "collinear_1000",
                           "holes_1000", "spiral_1000", "holes_10000", "collinear_10000"}) {
    const families::DevicePolygon polygon =
        families::ReadPolyFile(std::string(TARVO_SAMPLES_DIR) + "/polys/" + name + ".poly");
    ASSERT_FALSE(polygon.empty()) << name;
    PolygonRings rings = families::ToRings(polygon);
    ASSERT_TRUE(RunRobust(rings).ok) << name;
    EXPECT_EQ(check::CheckTriangulation(rings), "") << name;
    EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "") << name;
    EXPECT_EQ(rings.triangles.size(), ExpectedTriangles(polygon)) << name;
  }
}

// From 262,144 points on the spatial insertion order follows a finer curve.
// In long-test mode only, and with the checks that stay near n log n (the
// full check tests every centroid against every ring): constrained Delaunay
// by the exact test, every ring edge an edge of the triangles, their count,
// and their area against the outer ring's less the holes'.
TEST(RobustRouteTest, LargeFamiliesInTheFinerSpatialOrder) {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  if (value == nullptr || *value == '\0' || *value == '0') GTEST_SKIP() << "long-test mode only";
  constexpr int kSize = 300000;
  for (const families::Family& f : families::AllFamilies()) {
    // At this size the random family needs a larger radius to stay simple.
    const families::DevicePolygon polygon = std::string(f.name) == "random"
                                                ? families::RandomSimple(kSize, 11, 1e8)
                                                : f.make(kSize);
    PolygonRings rings = families::ToRings(polygon);
    ASSERT_TRUE(RunRobust(rings).ok) << f.name;
    EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "") << f.name;
    EXPECT_EQ(rings.triangles.size(), ExpectedTriangles(polygon)) << f.name;
    // The families' points are distinct but for each ring's closing repeat.
    const std::vector<check::Ring> all = check::ClosedRings(rings);
    std::vector<int32_t> canonical(rings.points.size());
    for (size_t i = 0; i < canonical.size(); ++i) canonical[i] = static_cast<int32_t>(i);
    for (const check::Ring& r : all) {
      if (r.start + r.size < canonical.size()) canonical[r.start + r.size] = static_cast<int32_t>(r.start);
    }
    std::set<std::pair<int32_t, int32_t>> edges;
    double area = 0;
    for (const IndexTriple& t : rings.triangles) {
      const int32_t v[3] = {canonical[t.a], canonical[t.b], canonical[t.c]};
      for (int k = 0; k < 3; ++k) edges.insert({std::min(v[k], v[(k + 1) % 3]), std::max(v[k], v[(k + 1) % 3])});
      const Vect2D &a = rings.points[t.a], &b = rings.points[t.b], &c = rings.points[t.c];
      area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    double expected = 0;
    size_t missing = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      const check::Ring& r = all[i];
      expected += (i == 0 ? 1 : -1) * std::fabs(check::RingArea(rings, r));
      for (size_t k = 0; k < r.size; ++k) {
        const int32_t a = static_cast<int32_t>(r.start + k);
        const int32_t b = static_cast<int32_t>(r.start + (k + 1) % r.size);
        missing += edges.count({std::min(a, b), std::max(a, b)}) ? 0 : 1;
      }
    }
    EXPECT_EQ(missing, 0u) << f.name;
    EXPECT_NEAR(area, expected, 1e-9 * expected) << f.name;
  }
}

// Rings of random radii stay in ring order, where the mesh holds
// constraints and is not Delaunay; on these two the point location's walk
// comes round to a triangle it left (it gave "Point location does not end"
// before) and must still end in the constrained Delaunay triangulation.
TEST(RobustRouteTest, RingOrderWalksThatComeRoundStillEnd) {
  struct Case {
    const char* name;
    families::DevicePolygon polygon;
  };
  const Case cases[] = {{"random seed 38", families::RandomSimple(10000, 38, 1e8)},
                        {"spiky seed 35", families::Spiky(10000, 35)}};
  for (const Case& c : cases) {
    PolygonRings rings = families::ToRings(c.polygon);
    const testing::Outcome o = RunRobust(rings);
    ASSERT_TRUE(o.ok) << c.name << ": " << o.err;
    EXPECT_EQ(check::CheckTriangulation(rings), "") << c.name;
    EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "") << c.name;
    EXPECT_EQ(rings.triangles.size(), ExpectedTriangles(c.polygon)) << c.name;
  }
}

// Even-odd area of any rings: in each slab between two vertex heights the
// edges that span it, ordered at mid-height, bound the inside pairwise.
double EvenOddAreaBySlabs(const PolygonRings& rings) {
  std::vector<std::pair<Vect2D, Vect2D>> edges;
  std::vector<double> heights;
  for (const check::Ring& ring : check::ClosedRings(rings)) {
    for (size_t i = 0; i < ring.size; ++i) {
      const Vect2D& a = rings.points[ring.start + i];
      const Vect2D& b = rings.points[ring.start + (i + 1) % ring.size];
      edges.push_back({a, b});
      heights.push_back(a.y);
    }
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  double area = 0;
  for (size_t h = 0; h + 1 < heights.size(); ++h) {
    const double lo = heights[h], hi = heights[h + 1], mid = (lo + hi) / 2;
    std::vector<std::array<double, 3>> at;
    for (const auto& [a, b] : edges) {
      if ((a.y <= lo && b.y >= hi) || (b.y <= lo && a.y >= hi)) {
        const auto x = [&](double y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
        at.push_back({x(mid), x(lo), x(hi)});
      }
    }
    std::sort(at.begin(), at.end());
    for (size_t i = 0; i + 1 < at.size(); i += 2) {
      area += ((at[i + 1][1] - at[i][1]) + (at[i + 1][2] - at[i][2])) * 0.5 * (hi - lo);
    }
  }
  return area;
}

// Small rings on a coarse grid (collinear runs, cocircular sets, rings that
// touch at vertices, holes, and many that cross): the route refuses exactly
// the rings that cross, and triangulates the others.
TEST(RobustRouteTest, DegenerateRingsOnAGrid) {
  families::Random random(23);
  int clean = 0, crossing = 0;
  for (int trial = 0; trial < 8000; ++trial) {
    PolygonRings r;
    const int rings = 1 + static_cast<int>(random.Next() % 3);
    const int grid = 3 + static_cast<int>(random.Next() % 6);
    const bool starShaped = random.Next() % 4 != 0;
    for (int k = 0; k < rings; ++k) {
      const int n = 3 + static_cast<int>(random.Next() % 8);
      std::vector<Vect2D> ring;
      for (int i = 0; i < n; ++i) {
        ring.push_back(Vect2D(static_cast<double>(random.Next() % grid),
                              static_cast<double>(random.Next() % grid)));
      }
      if (starShaped) {
        const double m = (grid - 1) * 0.5 + 0.1;
        std::sort(ring.begin(), ring.end(), [&](const Vect2D& p, const Vect2D& q) {
          return std::atan2(p.y - m, p.x - m) < std::atan2(q.y - m, q.x - m);
        });
      }
      r.points.insert(r.points.end(), ring.begin(), ring.end());
      r.points.push_back(ring.front());
      r.ringSizes.push_back(n + 1);
    }
    const bool cross = RingsCross(r.points, r.ringSizes);
    const testing::Outcome o = RunRobust(r);
    ASSERT_EQ(o.ok, !cross) << "trial " << trial << ": " << o.err;
    if (cross) {
      ASSERT_TRUE(r.triangles.empty()) << "trial " << trial;
      ASSERT_NE(o.err.find("the rings cross"), std::string::npos) << "trial " << trial;
      ++crossing;
      continue;
    }
    ++clean;
    double area = 0;
    for (const IndexTriple& t : r.triangles) {
      const Vect2D &a = r.points[t.a], &b = r.points[t.b], &c = r.points[t.c];
      area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      const Vect2D centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
      ASSERT_TRUE(check::InsideEvenOdd(r, centroid)) << "trial " << trial;
    }
    ASSERT_NEAR(area, EvenOddAreaBySlabs(r), 1e-9) << "trial " << trial;
    ASSERT_EQ(check::CheckConstrainedDelaunay(r), "") << "trial " << trial;
  }
  EXPECT_GE(clean, 1000);
  EXPECT_GE(crossing, 1000);
}

// A star of 20,000 vertices: its spikes are so thin that the recovery after
// the insertion cuts out and refills the triangles beside thousands of
// segments that are edges already (so many that it walks to every segment,
// without the pass that finds edges: the mesh test has a case for that).
TEST(RobustRouteTest, ThinSpikesRecoveredAfterTheInsertion) {
  for (bool reversed : {false, true}) {
    families::DevicePolygon polygon = families::Star(20000);
    if (reversed) std::reverse(polygon[0].begin(), polygon[0].end());
    PolygonRings rings = families::ToRings(polygon);
    const testing::Outcome o = RunRobust(rings);
    ASSERT_TRUE(o.ok) << o.err;
    EXPECT_EQ(check::CheckTriangulation(rings), "") << reversed;
    EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "") << reversed;
    EXPECT_EQ(rings.triangles.size(), ExpectedTriangles(polygon)) << reversed;
  }
}

// A rectangle with `side` points on each side, counter-clockwise from its
// lower left corner: long collinear runs, which make the route leave ring
// order and recover the segments after the insertion.
std::vector<Vect2D> CollinearRectangle(double x0, double y0, double x1, double y1, int side) {
  std::vector<Vect2D> ring;
  for (int i = 0; i < side; ++i) ring.push_back(Vect2D(x0 + (x1 - x0) * i / side, y0));
  for (int i = 0; i < side; ++i) ring.push_back(Vect2D(x1, y0 + (y1 - y0) * i / side));
  for (int i = 0; i < side; ++i) ring.push_back(Vect2D(x1 - (x1 - x0) * i / side, y1));
  for (int i = 0; i < side; ++i) ring.push_back(Vect2D(x0, y1 - (y1 - y0) * i / side));
  return ring;
}

// Rings that touch at a vertex, share a side or cross, after the insertion:
// a vertex with two outgoing segments, a segment given twice, a segment
// that crosses an edge of the mesh. The route refuses exactly the rings
// that cross and triangulates the others.
TEST(RobustRouteTest, RingsThatMeetWhenRecoveredAfterTheInsertion) {
  struct Case {
    const char* name;
    std::vector<std::vector<Vect2D>> rings;
  };
  const int k = 600;
  const Case cases[] = {
      {"touching at a corner",
       {CollinearRectangle(0, 0, 1200, 600, k), CollinearRectangle(1200, 600, 2400, 1200, k)}},
      {"a hole touching the outer ring",
       {CollinearRectangle(0, 0, 2400, 1200, k), CollinearRectangle(600, 0, 1800, 600, k)}},
      {"sharing a side",
       {CollinearRectangle(0, 0, 1200, 600, k), CollinearRectangle(1200, 0, 2400, 600, k)}},
      {"crossing",
       {CollinearRectangle(0, 0, 1200, 600, k), CollinearRectangle(601, 301, 1801, 901, k)}},
      {"crossing, the other first",
       {CollinearRectangle(601, 301, 1801, 901, k), CollinearRectangle(0, 0, 1200, 600, k)}},
      {"crossing at a slant",
       {CollinearRectangle(0, 0, 1200, 600, k),
        {Vect2D(1100, -50), Vect2D(1300, 350), Vect2D(1250, 700), Vect2D(1000, 650)}}},
  };
  for (const Case& c : cases) {
    PolygonRings r;
    for (const std::vector<Vect2D>& ring : c.rings) {
      r.points.insert(r.points.end(), ring.begin(), ring.end());
      r.points.push_back(ring.front());
      r.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
    }
    const bool cross = RingsCross(r.points, r.ringSizes);
    const testing::Outcome o = RunRobust(r);
    ASSERT_EQ(o.ok, !cross) << c.name << ": " << o.err;
    if (cross) {
      EXPECT_TRUE(r.triangles.empty()) << c.name;
      EXPECT_NE(o.err.find("the rings cross"), std::string::npos) << c.name;
      continue;
    }
    EXPECT_EQ(check::CheckTriangulation(r), "") << c.name;
    EXPECT_EQ(check::CheckConstrainedDelaunay(r), "") << c.name;
  }
}

// A segment whose cut-out triangles fold round an edge: x = (1, 0) lies in
// the corner w = (0, 0) of the triangle w, y1, y2, and the segment from
// (2, 20) to (2, -20) cuts that corner, crossing both triangles on the edge
// w-x but not the edge itself; the chain on its side runs w, x, w. It is
// the first segment, recovered after the insertion (a rectangle of long
// collinear runs, far off, makes the route leave ring order).
TEST(RobustRouteTest, CutOutTrianglesThatFoldRoundAnEdge) {
  PolygonRings r;
  const std::vector<Vect2D> rings[] = {
      {Vect2D(2, 20), Vect2D(2, -20), Vect2D(3, -1.2), Vect2D(3, 1.2)},
      {Vect2D(0, 0), Vect2D(1, 0), Vect2D(-4, 0.5)},
      CollinearRectangle(1000, -500, 2000, 500, 600)};
  for (const std::vector<Vect2D>& ring : rings) {
    r.points.insert(r.points.end(), ring.begin(), ring.end());
    r.points.push_back(ring.front());
    r.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
  }
  const testing::Outcome o = RunRobust(r);
  ASSERT_TRUE(o.ok) << o.err;
  EXPECT_EQ(check::CheckTriangulation(r), "");
  EXPECT_EQ(check::CheckConstrainedDelaunay(r), "");
  EXPECT_EQ(r.triangles.size(), 4 + 3 + 4 * 600 - 6u);
}

// The inside by the rings' turns: nested rings turning either way, rings
// side by side, and rings that touch themselves or each other at a vertex
// (a vertex with two outgoing segments), whose loops turn the same way or
// opposite ways; each as given and with every ring reversed. Areas by hand;
// the checker's own area adds up each ring's signed area, which the
// opposite loops of one ring cancel: there the centroids and the area
// here decide.
TEST(RobustRouteTest, InsideOfNestedAndTouchingRingsTurningEitherWay) {
  using Ring = std::vector<Vect2D>;
  // A square of side 2h round (cx, cy), counter-clockwise or clockwise.
  const auto square = [](double cx, double cy, double h, bool ccw) {
    Ring r = {Vect2D(cx - h, cy - h), Vect2D(cx + h, cy - h), Vect2D(cx + h, cy + h),
              Vect2D(cx - h, cy + h)};
    if (!ccw) std::reverse(r.begin(), r.end());
    return r;
  };
  struct Case {
    const char* name;
    std::vector<Ring> rings;
    double area;
    bool loopsCancel = false;
  };
  const Case cases[] = {
      {"nested, turning by turns",
       {square(0, 0, 8, true), square(0, 0, 6, false), square(0, 0, 4, true), square(0, 0, 2, false)},
       256 - 144 + 64 - 16},
      {"nested, all one way",
       {square(0, 0, 8, true), square(0, 0, 6, true), square(0, 0, 4, true), square(0, 0, 2, true)},
       256 - 144 + 64 - 16},
      {"nested, innermost first",
       {square(0, 0, 2, true), square(0, 0, 4, true), square(0, 0, 6, false), square(0, 0, 8, false)},
       256 - 144 + 64 - 16},
      {"side by side, each with a hole",
       {square(0, 0, 5, true), square(0, 0, 3, false), square(20, 0, 5, false), square(20, 0, 3, false)},
       2 * (100 - 36)},
      {"one ring touching itself, its loops turning opposite ways",
       {{Vect2D(0, 0), Vect2D(4, -2), Vect2D(4, 2), Vect2D(0, 0), Vect2D(-4, -2), Vect2D(-4, 2)}},
       16,
       true},
      {"one ring touching itself, its loops turning one way",
       {{Vect2D(0, 0), Vect2D(4, -2), Vect2D(4, 2), Vect2D(0, 0), Vect2D(-4, 2), Vect2D(-4, -2)}},
       16},
      {"one ring touching itself, a loop inside turning the other way",
       {{Vect2D(0, 0), Vect2D(8, 0), Vect2D(8, 8), Vect2D(0, 8), Vect2D(0, 0), Vect2D(2, 4),
         Vect2D(4, 2)}},
       64 - 6},
      {"a hole touching its ring at a corner",
       {square(4, 4, 4, true), {Vect2D(0, 0), Vect2D(2, 4), Vect2D(4, 2)}},
       64 - 6},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      PolygonRings r;
      for (Ring ring : c.rings) {
        if (reversed) std::reverse(ring.begin(), ring.end());
        r.points.insert(r.points.end(), ring.begin(), ring.end());
        r.points.push_back(ring.front());
        r.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
      }
      const std::string what = std::string(c.name) + (reversed ? ", reversed" : "");
      const testing::Outcome o = RunRobust(r);
      ASSERT_TRUE(o.ok) << what << ": " << o.err;
      if (!c.loopsCancel) {
        EXPECT_EQ(check::CheckTriangulation(r), "") << what;
      }
      EXPECT_EQ(check::CheckConstrainedDelaunay(r), "") << what;
      double area = 0;
      for (const IndexTriple& t : r.triangles) {
        const Vect2D &a = r.points[t.a], &b = r.points[t.b], &p = r.points[t.c];
        const double twice = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        EXPECT_GT(twice, 0) << what;
        const Vect2D centroid((a.x + b.x + p.x) / 3, (a.y + b.y + p.y) / 3);
        EXPECT_TRUE(check::InsideEvenOdd(r, centroid)) << what;
        area += 0.5 * twice;
      }
      EXPECT_NEAR(area, c.area, 1e-9) << what;
    }
  }
}

TEST(RobustRouteTest, CrossingRingsAreRefused) {
  PolygonRings r = testing::RingsOf({{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}});
  const testing::Outcome o = RunRobust(r);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(r.triangles.empty());
  EXPECT_NE(o.err.find("the rings cross"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::triangle
